#pragma once

#include "platform/window/Messages.h"

#include <string>

union SDL_Event;

// Top-level list boxes of threads other than the main one, on screen.
//
// SDL makes its windows, draws them and reads their events in the main thread
// only, while the kit runs such a list box (the debug window) in a thread of
// its own. So the owner keeps its window, its lines and its messages, and the
// main thread shows them on its behalf whenever it looks at its queue: a
// system window of the list box's caption, place and size, its lines drawn
// with Dear ImGui in the IPA Gothic face, the selected line highlighted and
// scrolled into view, and a scroll bar that the pointer drags and the wheel
// moves when the lines do not fit. Its close box posts WM_CLOSE to the
// owner's thread. The view follows the list box's visibility and goes with
// it.
//
// A view never keeps the keyboard focus nor the activation: it asks the
// window manager not to activate it when it appears, and when it gets the
// focus all the same (a window manager that activates every new window, or a
// person's click), the main thread's window that had it is made the active
// window again, without being raised over the view, so the game's keys keep
// working (platform/window/Activation.h).
namespace platform {

// For the window code, from any thread: a top-level list box made by a thread
// other than the main one (caption in UTF-8); the list box got lines or a
// selection (set again or not, the selected line is brought into view); the
// list box went (its view goes at once in the main thread, else at the main
// thread's next look at its queue).
void AddListBoxView(HWND hwnd, const std::string& caption);
void ListBoxChanged(HWND hwnd, bool selectionSet);
void RemoveListBoxView(HWND hwnd);

// For the main thread's event loop: makes, shows, hides, draws and removes
// the views (cheap when there are none); whether a view is on screen; true
// when the event belongs to a view (it then becomes no message).
void UpdateListBoxViews();
bool ListBoxViewsOnScreen();
bool ListBoxViewTakesEvent(const SDL_Event& event);

// What a person does to a view, as the event loop hands it over (pointer
// position in the view's pixels; button 0 left, 1 right, 2 middle; wheel
// notches, away from the person positive).
struct ListBoxViewInput
{
    enum class Kind { Move, Press, Release, Wheel, Leave, Close, FocusGained };
    Kind kind = Kind::Move;
    int x = 0;
    int y = 0;
    int button = 0;
    float wheel = 0.0f;
};
// Main thread: hands the input to the list box's view, as the event loop
// does with the system's events; false when it has no view on screen.
bool ListBoxViewTakeInput(HWND hwnd, const ListBoxViewInput& input);

// What the view of a list box shows (main thread), for tests and checks.
struct ListBoxViewState
{
    bool onScreen = false; // its system window is shown
    std::string title;     // the system window's title (UTF-8)
    int x = 0, y = 0;      // its place on the desktop
    int width = 0, height = 0;
    int lineCount = 0;
    int firstShown = -1; // the first and last lines shown whole; -1: none
    int lastShown = -1;
    int selection = -1; // the highlighted line; -1: none
    bool scrollBar = false;
};
// false when the window has no view.
bool GetListBoxViewState(HWND hwnd, ListBoxViewState* state);

} // namespace platform
