#include "input/CDirectInputHolder.h"

#include "input/ICDirectInput.h"

#include <cstdlib>

namespace {
struct Shared
{
    ICDirectInput* object = nullptr;
    int users = 0;
    bool exitHandler = false;
};

// Never destroyed: the object still held at exit is deleted by a handler
// registered after the first object was made, so it runs before the
// services that object relies on are torn down.
Shared& TheShared()
{
    static Shared* shared = new Shared;
    return *shared;
}

void DeleteAtExit()
{
    Shared& shared = TheShared();
    delete shared.object;
    shared.object = nullptr;
}
} // namespace

void CDirectInputHolder::AddUser()
{
    Shared& shared = TheShared();
    if (++shared.users != 1) return;
    delete shared.object;
    shared.object = new ICDirectInput;
    if (!shared.exitHandler) shared.exitHandler = std::atexit(&DeleteAtExit) == 0;
}

void CDirectInputHolder::RemoveUser()
{
    Shared& shared = TheShared();
    if (shared.users == 0) return;
    if (--shared.users == 0) {
        delete shared.object;
        shared.object = nullptr;
    }
}

ICDirectInput* CDirectInputHolder::Get()
{
    return TheShared().object;
}

int CDirectInputHolder::GetUserCount()
{
    return TheShared().users;
}
