#pragma once

struct ImGuiContext;

// The Dear ImGui context that the menu strip, the message boxes and the
// dialogs are drawn with.
namespace platform {

// Makes such a context and makes it current: keyboard navigation on (Esc
// closes the innermost open menu, the arrows and Enter choose), the light
// style with frames as tall as the strip, nothing written to files, and the
// Japanese face (IPA P Gothic at kDialogFontPixels) in a built atlas. Null,
// and no context current, when the atlas cannot be built.
ImGuiContext* CreateUiContext();

// Makes a context current for the life of the scope and puts back the one
// that was current (the game window's UI, or none): the UI host relies on its
// own being current.
class ContextScope
{
  public:
    explicit ContextScope(ImGuiContext* context);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

  private:
    ImGuiContext* m_previous;
};

} // namespace platform
