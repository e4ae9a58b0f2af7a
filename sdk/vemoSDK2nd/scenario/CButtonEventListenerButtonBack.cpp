/*
 * A click asks the engine's back log to scroll one page back. When that succeeds and a page is
 * current, the engine is redrawn from that page's context. The button shows lit while the log is
 * being viewed, and nothing happens without an engine.
 */
#include "scenario/CButtonEventListenerButtonBack.h"

#include "scenario/CScenarioDraw.h"

void CButtonEventListenerButtonBack::OnClick()
{
    CScenarioDraw* engine = GetOutClass();
    if (engine == nullptr) return;
    smart_ptr<CScenarioDrawBackLogManager> log = engine->GetBackLog();
    if (!log || log->ScrollBack() != 0) return;
    smart_ptr<CScenarioDrawBackLogManager::CLog> page = log->GetCurrentLog();
    if (page) engine->DrawFromContext(page->GetContext().get());
}

CPlaneBase* CButtonEventListenerButtonBack::GetButtonPlane(bool pressed)
{
    CScenarioDraw* engine = GetOutClass();
    smart_ptr<CScenarioDrawBackLogManager> log =
        engine ? engine->GetBackLog() : smart_ptr<CScenarioDrawBackLogManager>();
    SetLit(log && log->IsViewMode());
    return CGUINormalButtonListener::GetButtonPlane(pressed);
}
