#pragma once

class CTextDrawContext;

// The scenario engine's back log: whether pages are logged, whether the log
// is being viewed (the engine then runs no page commands and shows the page
// whole), and how many pages it may hold.
class CScenarioDrawBackLogManager
{
  public:
    CScenarioDrawBackLogManager() = default;
    CScenarioDrawBackLogManager(const CScenarioDrawBackLogManager&) = delete;
    CScenarioDrawBackLogManager& operator=(const CScenarioDrawBackLogManager&) = delete;

    virtual ~CScenarioDrawBackLogManager() = default;
    virtual void SetEnable(bool enable) { m_bEnable = enable; }
    virtual void SetViewMode(bool view) { m_bViewMode = view; }
    virtual void SetMaxPages(int pages) { m_nMaxPages = pages; }
    virtual bool IsEnable() { return m_bEnable; }
    virtual bool IsViewMode() { return m_bViewMode; }
    virtual int GetMaxPages() { return m_nMaxPages; }
    // Logs the page that runs from start to end. The pages themselves are not
    // kept yet: 0.
    virtual int AddPage(const CTextDrawContext* start, const CTextDrawContext* end);

  protected:
    bool m_bEnable = true;    // pages are logged
    bool m_bViewMode = false; // the log is being viewed
    int m_nMaxPages = 100;    // at most this many pages are held
};
