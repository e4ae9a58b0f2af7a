#pragma once

// Shared helpers of the screen tests: readable rectangles in failure
// messages, and an application that runs a test body as its main routine, so
// that the screen has a real (headless) window, a message pump and a valid
// application.
#include "app/CAppBase.h"
#include "platform/Types.h"

#include <functional>
#include <ostream>

inline void PrintTo(const RECT& r, std::ostream* os)
{
    *os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace screentest {

class BodyApp : public CAppBase
{
  public:
    explicit BodyApp(std::function<void(BodyApp&)> body) : m_body(std::move(body)) {}
    int MainThread() override
    {
        m_body(*this);
        return 0;
    }

  private:
    std::function<void(BodyApp&)> m_body;
};

// Runs body as the main routine of an application with a 640 x 480 window.
inline void RunInApp(std::function<void(BodyApp&)> body)
{
    BodyApp app(std::move(body));
    app.Run();
}

} // namespace screentest
