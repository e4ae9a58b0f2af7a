#include "game/app/CMyMenu.h"

#include "app/AppWindow.h"

CMyMenu::CMyMenu(CAppMain* app) : m_lpApp(app)
{
    AddWndProcHook(this);
}

CMyMenu::~CMyMenu()
{
    RemoveWndProcHook(this);
}

LRESULT CMyMenu::WndProc(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}
