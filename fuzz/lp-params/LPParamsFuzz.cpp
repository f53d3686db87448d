// fuzz/lp-params/LPParamsFuzz.cpp - library-part parameters: the section and the record list.
//
// The input is a part's parameter section. The host turns it into records (as for the add-on's
// ACAPI_LibPart_ParamsFromSection); every value and cell is read by name through LPParamList
// and written back in place. The records then go to a section and back: the records read from
// that section must give the same section again.
#include "FuzzHost.h"

#include "common/LPParamList.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/LibraryCalls.h"

namespace {

void ReadAndWriteBack(API_AddParType** records)
{
    LPParamList list;
    list.Attach(records);
    for (Int32 i = 0; i < list.count; ++i) {
        const API_AddParType* record = list.Record(i);
        const MV_String name(record->name, UInt32(::strnlen(record->name, sizeof(record->name))),
                             MV_EncodingSystem);
        Int32 dim1 = 0;
        Int32 dim2 = 0;
        if (list.GetArrayDims(name, dim1, dim2) >= 0 && dim1 > 0 && dim2 > 0) {
            for (Int32 cell = 0; cell < dim1 * dim2; ++cell) {
                const MV_String text = list.GetStringCell(name, cell, -1);
                if (text.buffer != nullptr)
                    list.SetStringCell(name, cell, -1, text);
                else
                    list.SetArrayParamCell(name, cell, -1, list.GetRealCell(name, cell, -1));
            }
            MV_List<double> reals;
            list.ExchangeRealArray(reals, dim1, dim2, name, 0);
            MV_List<MV_String> texts;
            list.ExchangeStringArray(texts, dim1, dim2, name, 0);
            continue;
        }
        MV_String text;
        list.GetString(text, name);
        if (text.buffer != nullptr)
            list.SetStringByName(name, text);
        else
            list.SetRealByName(name, list.GetRealByName(name));
    }
    list.Attach(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_host::BindOnce();
    GSHandle section = fuzz_host::NewHandle(data, size);
    API_AddParType** records = nullptr;
    const bool read = section != nullptr &&
                      ACAPI_LibPart_ParamsFromSection(section, &records) == NoError;
    BMKillHandle(&section);
    if (!read)
        return 0;
    ReadAndWriteBack(records);
    GSHandle first = nullptr;
    if (ACAPI_LibPart_ParamsToSection(records, &first) != NoError)
        fuzz_host::Fail("the records read could not be written");
    ACAPI_DisposeAddParHdl(&records);
    if (ACAPI_LibPart_ParamsFromSection(first, &records) != NoError)
        fuzz_host::Fail("the section written could not be read");
    GSHandle second = nullptr;
    if (ACAPI_LibPart_ParamsToSection(records, &second) != NoError)
        fuzz_host::Fail("the records read back could not be written");
    ACAPI_DisposeAddParHdl(&records);
    const std::string firstBytes = fuzz_host::TakeBytes(&first);
    fuzz_host::ExpectSame("parameter section bytes", firstBytes, fuzz_host::TakeBytes(&second));
    return 0;
}
