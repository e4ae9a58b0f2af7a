#pragma once

#include "text/CTextDrawContext.h"
#include "util/smart_array.h"
#include "util/smart_ptr.h"

#include <list>

// The scenario engine's back log: the pages the engine has shown, newest
// first, each a copy of its own markup text with a copy of the text context at
// its start, so that a logged page can be laid out again as it was without
// the scenario file. While the log is being viewed (view mode) the engine runs
// no page commands, logs nothing and shows no next mark.
class CScenarioDrawBackLogManager
{
  public:
    // One logged page: its text (ending with a zero byte) and a context whose
    // text start and reading position are that text.
    class CLog
    {
      public:
        CLog() = default;
        CLog(const CLog&) = delete;
        CLog& operator=(const CLog&) = delete;
        virtual ~CLog() = default;

        void SetText(smart_array<char> text) { m_Text = text; }
        void SetContext(smart_ptr<CTextDrawContext> context) { m_lpContext = context; }
        smart_ptr<CTextDrawContext> GetContext() { return m_lpContext; }
        const char* GetText() const { return m_Text.get(); }

      private:
        smart_array<char> m_Text;
        smart_ptr<CTextDrawContext> m_lpContext;
    };

    CScenarioDrawBackLogManager();
    CScenarioDrawBackLogManager(const CScenarioDrawBackLogManager&) = delete;
    CScenarioDrawBackLogManager& operator=(const CScenarioDrawBackLogManager&) = delete;

    virtual ~CScenarioDrawBackLogManager();
    // Pages are logged (the default) or not.
    virtual void SetEnable(bool enable) { m_bEnable = enable; }
    virtual void SetViewMode(bool view) { m_bViewMode = view; }
    // At most this many pages are held (100 by default).
    virtual void SetMaxPages(int pages) { m_nMaxPages = pages; }
    virtual bool IsEnable() { return m_bEnable; }
    virtual bool IsViewMode() { return m_bViewMode; }
    virtual int GetMaxPages() { return m_nMaxPages; }
    // Drops every page and leaves view mode.
    virtual void Clear();
    // One page older than the current one (the newest outside view mode):
    // 0 done, view mode on; 1 there is no older page.
    virtual int ScrollBack();
    // One page newer: 1 not in view mode; 2 already at, or now at, the newest
    // page; 0 done. View mode is left to the caller.
    virtual int ScrollForward();
    // n pages older than the newest: 0 done, view mode on; 1 fewer pages
    // exist. n of 0 or less views the newest page.
    virtual int ScrollBackN(int n);
    // The page being viewed (after a successful scroll); empty when there is
    // none.
    virtual smart_ptr<CLog> GetCurrentLog();
    // Logs the page from start's reading position to end's (without end: to
    // just past the next "<HR>"), with a copy of start's settings. 0 logged,
    // also when logging is off; 1 no end was given and no "<HR>" follows, or
    // the page cannot be copied.
    virtual int AddPage(const CTextDrawContext* start, const CTextDrawContext* end);

    // The number of pages held.
    int GetPageCount() const { return static_cast<int>(m_aPage.size()); }

  protected:
    using PageList = std::list<smart_ptr<CLog>>;

    // The current page: meaningful in view mode; the newest outside it.
    PageList::iterator Current();

    PageList m_aPage;               // newest first
    PageList::iterator m_itCurrent; // the page being viewed
    bool m_bEnable = true;          // pages are logged
    bool m_bViewMode = false;       // the log is being viewed
    int m_nMaxPages = 100;          // at most this many pages are held
};
