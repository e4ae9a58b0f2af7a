#include "scenario/CScenarioDrawBackLogManager.h"

int CScenarioDrawBackLogManager::AddPage(const CTextDrawContext*, const CTextDrawContext*)
{
    return 0;
}
