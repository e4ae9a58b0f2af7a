/*
 * Enumerates the joysticks the shared input service reports into one process-wide table of up to
 * kMaxJoySticks records, and keeps a single counted enumerator object. AddUser's first call makes
 * the enumerator, whose constructor clears the table, registers as a holder user and fills the
 * table. RemoveUser's last call deletes it, which removes that holder user. The table is not
 * cleared then, so GetCount and GetRecord answer from the last enumeration even after the
 * enumerator is gone.
 */
#include "input/CDirectInputJoyStick.h"

#include "input/CDirectInputHolder.h"
#include "input/ICDirectInput.h"

#include <memory>

namespace {
struct Found
{
    CDirectInputJoyStick::SRecord records[CDirectInputJoyStick::kMaxJoySticks];
    int count = 0;
};

Found& TheFound()
{
    static Found found{};
    return found;
}

struct Shared
{
    std::unique_ptr<CDirectInputJoyStick> object;
    int users = 0;
};

// Never destroyed (an enumerator left at exit stays).
Shared& TheShared()
{
    static Shared* shared = new Shared;
    return *shared;
}
} // namespace

CDirectInputJoyStick::CDirectInputJoyStick() : m_bEnumerated(false)
{
    Found& found = TheFound();
    // The table is cleared before the service is asked, so a missing service leaves a count of 0,
    // every record invalid and m_bEnumerated false.
    for (SRecord& record : found.records)
        record = SRecord{0, false};
    found.count = 0;
    CDirectInputHolder::AddUser();
    ICDirectInput* shared = CDirectInputHolder::Get();
    platform::InputService* service = shared ? shared->GetDirectInput5() : nullptr;
    if (service == nullptr) return;
    for (platform::JoystickId id : service->EnumerateJoysticks()) {
        // Joysticks beyond the 16th are dropped; for example, 20 found gives a count of 16.
        if (found.count == kMaxJoySticks) break;
        found.records[found.count] = SRecord{id, true};
        ++found.count;
    }
    m_bEnumerated = true;
}

CDirectInputJoyStick::~CDirectInputJoyStick()
{
    CDirectInputHolder::RemoveUser();
}

int CDirectInputJoyStick::GetCount()
{
    return TheFound().count;
}

const CDirectInputJoyStick::SRecord* CDirectInputJoyStick::GetRecord(int index)
{
    // Records past the count are still returned, marked with bValid false.
    if (index < 0 || index >= kMaxJoySticks) return nullptr;
    return &TheFound().records[index];
}

void CDirectInputJoyStick::AddUser()
{
    Shared& shared = TheShared();
    if (++shared.users == 1) {
        shared.object.reset();
        shared.object.reset(new CDirectInputJoyStick);
    }
}

void CDirectInputJoyStick::RemoveUser()
{
    Shared& shared = TheShared();
    // An unmatched RemoveUser is ignored, so the count never goes below 0.
    if (shared.users == 0) return;
    if (--shared.users == 0) shared.object.reset();
}

CDirectInputJoyStick* CDirectInputJoyStick::Get()
{
    return TheShared().object.get();
}
