// fuzz/elem-tag/ElemTagFuzz.cpp - the element tag readers, and read, write, read.
//
// Byte 0 picks the kind (0 to 19), byte 1 the data version of the block, the rest is the
// element's user data, stored on one hotspot of the project. The current and the older layout
// are read from the element as the add-on reads them, the current one also by kind alone
// (whatever the kind character). A tag that reads is written back and read
// again: that reading must succeed and its writing give the same block (numbers are kept as
// text, so the first reading may differ from the second).
#include "FuzzHost.h"

#include "model/ElemTag.h"
#include "model/SiteLinks.h"
#include "hostcalls/ElementCalls.h"

#include "StandInProject.h"

#include <functional>

namespace {

// The hotspot whose user data the inputs are; every 1,000 inputs a new project (with a new
// hotspot) drops the undo history that the changes piled up.
API_Elem_Head& Hotspot()
{
    static API_Elem_Head head{};
    return head;
}
void NextInput()
{
    StandIn::TakeScenarioFailures();
    static int inputs = 0;
    if (inputs++ % 1000 != 0)
        return;
    StandIn::NewProject(true);
    API_Element e;
    std::memset(&e, 0, sizeof(e));
    e.header.typeID = API_HotspotID;
    e.header.guid = StandIn::AddElement(e);
    Hotspot() = e.header;
}

// Changes of user data are undoable: each runs as a user action.
bool Changed(const std::function<bool()>& change)
{
    return StandIn::UserAction("fuzz", change);
}

std::string UserDataBytes()
{
    API_ElementUserData userData{};
    if (ACAPI_Element_GetUserData(&Hotspot(), &userData, 0) != NoError)
        fuzz_host::Fail("the tag written could not be read from the element");
    return fuzz_host::TakeBytes(&userData.dataHdl);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    fuzz_host::BindOnce();
    NextInput();
    const Int32 kind = data[0] % 20;
    API_ElementUserData userData{};
    userData.dataVersion = Int16(data[1] % 4);
    userData.platformSign = APIPlatformSign_Win;
    userData.dataHdl = fuzz_host::NewHandle(data + 2, size - 2);
    if (userData.dataHdl == nullptr)
        return 0;
    const bool stored = Changed(
        [&] { return ACAPI_Element_SetUserData(&Hotspot(), &userData) == NoError; });
    BMKillHandle(&userData.dataHdl);
    if (!stored)
        fuzz_host::Fail("the hotspot took no user data");
    ElemInfo info;
    ReadLegacyElemTag(info, kind, Hotspot());
    API_Element element;
    std::memset(&element, 0, sizeof(element));
    element.header = Hotspot();
    ReadElemTagFields(info, kind, element, true);
    if (!ReadElemTagDirect(info, kind, Hotspot()))
        return 0;
    if (!Changed([&] { return WriteElemTag(info, kind, Hotspot()); }))
        fuzz_host::Fail("the tag read could not be written");
    const std::string first = UserDataBytes();
    ElemInfo back;
    if (!ReadElemTagDirect(back, kind, Hotspot()))
        fuzz_host::Fail("the tag written could not be read");
    if (!Changed([&] { return WriteElemTag(back, kind, Hotspot()); }))
        fuzz_host::Fail("the tag read back could not be written");
    fuzz_host::ExpectSame("tag bytes", first, UserDataBytes());
    return 0;
}
