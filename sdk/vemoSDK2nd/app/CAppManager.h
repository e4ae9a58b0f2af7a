#pragma once

class CAppBase;
class CAppFrame;
class CFastDraw;
class CDirectDraw;
class CDIBDraw;

// The process-wide registry that lets any code find the application and the
// screen of the thread it runs in. One record per application thread, all
// under one lock, with the count of live application objects.
class CAppManager
{
  public:
    // Registers the application for the current thread; logs and changes
    // nothing when its record already belongs to a thread.
    static void Add(CAppBase* app);
    static void Delete(CAppBase* app);

    static void SetAppFrame(CAppFrame* frame);
    static void ResetAppFrame(CAppFrame* frame);
    // The screen of the current thread's application; logged and ignored when
    // the thread has no application.
    static void SetFastDraw(CFastDraw* draw);
    static void ResetFastDraw(CFastDraw* draw);
    // The DirectDraw screen (draw kind 1) of the current thread's application,
    // as SetFastDraw. The program never makes one; the DirectDraw plane's tests
    // do.
    static void SetDraw1(CDirectDraw* draw);
    static void ResetDraw1(CDirectDraw* draw);
    // The DIB screen (draw kind 2), as SetDraw1; the program never makes one.
    static void SetDraw2(CDIBDraw* draw);
    static void ResetDraw2(CDIBDraw* draw);

    // Null when the current thread has no application.
    static CAppBase* GetApp();
    static CFastDraw* GetFastDraw();
    // Screen kinds the program never makes: null unless registered.
    static CDirectDraw* GetDraw1();
    static CDIBDraw* GetDraw2();
    // 1, 2 or 3 for the screen kind the current thread has, 0 for none.
    static int GetDrawType();

    static void IncThreadCount();
    static void DecThreadCount();
    static int GetThreadCount();

    // Asks every registered application to end, waits until the bodies of the
    // other threads have left their main routines, then deletes the debug
    // window (which waits for its thread).
    static void StopAllThreads();
};
