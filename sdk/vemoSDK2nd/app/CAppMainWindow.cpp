/*
 * Fills the main window's options: fixed caption, class, 640 x 480 size, and a style with no
 * maximise box or sizing border.
 */
#include "app/CAppMainWindow.h"

int CAppMainWindow::OnPreCreate(SWindowOption& option)
{
    option.caption = "dorvenka";
    option.className = "QVX";
    option.width = 640;
    option.height = 480;
    option.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    return 0;
}
