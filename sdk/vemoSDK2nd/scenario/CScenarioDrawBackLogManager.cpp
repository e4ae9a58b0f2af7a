/*
 * Keeps the back log as a list of logged pages, newest at the front, with one iterator marking the
 * page being viewed. AddPage copies each page's markup and its starting context into a new entry.
 * The scroll methods move that iterator. Current puts it back on the newest page whenever view
 * mode is off or the iterator stands at the end. GetCurrentLog reads the iterator where it was
 * last moved.
 */
#include "scenario/CScenarioDrawBackLogManager.h"

#include "file/Scanner.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>

CScenarioDrawBackLogManager::CScenarioDrawBackLogManager() : m_itCurrent(m_aPage.end()) {}

CScenarioDrawBackLogManager::~CScenarioDrawBackLogManager() = default;

CScenarioDrawBackLogManager::PageList::iterator CScenarioDrawBackLogManager::Current()
{
    // Outside view mode the position always restarts at the newest page, so a first ScrollBack
    // lands on the second-newest. On an empty list begin equals end, so callers still compare with
    // end.
    if (!m_bViewMode || m_itCurrent == m_aPage.end()) m_itCurrent = m_aPage.begin();
    return m_itCurrent;
}

void CScenarioDrawBackLogManager::Clear()
{
    m_aPage.clear();
    m_itCurrent = m_aPage.end();
    m_bViewMode = false;
}

int CScenarioDrawBackLogManager::ScrollBack()
{
    PageList::iterator current = Current();
    if (current == m_aPage.end() || std::next(current) == m_aPage.end()) return 1;
    m_itCurrent = std::next(current);
    m_bViewMode = true;
    return 0;
}

int CScenarioDrawBackLogManager::ScrollForward()
{
    if (!m_bViewMode) return 1;
    PageList::iterator current = Current();
    if (current == m_aPage.begin()) return 2;
    m_itCurrent = std::prev(current);
    return m_itCurrent == m_aPage.begin() ? 2 : 0;
}

int CScenarioDrawBackLogManager::ScrollBackN(int n)
{
    // Example with three pages and view mode off: n = 2 steps from the newest to the oldest and
    // returns 0; n = 3 returns 1 at the third step, because the oldest page has no next.
    m_itCurrent = Current();
    for (int i = 0; i < n; ++i) {
        if (m_itCurrent == m_aPage.end() || std::next(m_itCurrent) == m_aPage.end()) return 1;
        ++m_itCurrent;
    }
    m_bViewMode = true;
    return 0;
}

smart_ptr<CScenarioDrawBackLogManager::CLog> CScenarioDrawBackLogManager::GetCurrentLog()
{
    if (m_itCurrent == m_aPage.end()) return smart_ptr<CLog>();
    return *m_itCurrent;
}

int CScenarioDrawBackLogManager::AddPage(const CTextDrawContext* start, const CTextDrawContext* end)
{
    if (!m_bEnable) return 0;
    if (start == nullptr || start->m_lpszCurrent == nullptr) return 1;
    const char* b = start->m_lpszCurrent;
    const char* e = nullptr;
    if (end != nullptr) {
        e = end->m_lpszCurrent;
    } else {
        char* cursor = const_cast<char*>(b);
        if (ScanSkipPast(&cursor, "<HR>") != 0) return 1;
        e = cursor;
    }
    // The two positions must lie in one text, the end not before the start.
    const auto from = reinterpret_cast<std::uintptr_t>(b);
    const auto to = reinterpret_cast<std::uintptr_t>(e);
    // The upper bound keeps length + 1, the buffer size, within int.
    if (e == nullptr || to < from || to - from > 0x7FFFFFFEu) return 1;
    const int length = static_cast<int>(to - from);

    smart_array<char> text;
    text.Add(length + 1);
    if (text.get() == nullptr) return 1;
    std::memcpy(text.get(), b, static_cast<std::size_t>(length));
    text[length] = 0;

    smart_ptr<CTextDrawContext> context;
    context.Add(new (std::nothrow) CTextDrawContext(*start));
    smart_ptr<CLog> log;
    log.Add(new (std::nothrow) CLog);
    if (!context || !log) return 1;
    // The copied context is pointed at the copied text, so the logged page no longer reads from
    // the scenario file's buffer.
    context->SetText(text.get());
    log->SetText(text);
    log->SetContext(context);

    m_aPage.push_front(log);
    // Each call adds one page, so one pop_back restores the cap. With a maximum of 0 or less, the
    // new page is dropped at once.
    if (static_cast<long long>(m_aPage.size()) > m_nMaxPages) {
        // The page being viewed goes with the oldest: the view moves to the
        // page that is now the oldest.
        if (m_itCurrent == std::prev(m_aPage.end())) m_itCurrent = m_aPage.end();
        m_aPage.pop_back();
        if (m_itCurrent == m_aPage.end() && m_bViewMode && !m_aPage.empty())
            m_itCurrent = std::prev(m_aPage.end());
    }
    return 0;
}
