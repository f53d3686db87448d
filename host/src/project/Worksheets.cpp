// host/src/project/Worksheets.cpp - the project's worksheet databases.
//
// A worksheet is a database of its own: its elements belong to it (the database of an element
// made while it is current), and it has a reference id and a name. 'GWDI' lists the worksheets'
// identifiers in a new handle (par1 a GSHandle*, 16 bytes an id, in the order they were made);
// 'GDBI' fills the record of the identifier in par1; 'NDAT' makes a worksheet (type 12) with the
// record's reference id and name and hands back its identifier; 'MDAT' renames one. 'CDAT' makes
// a worksheet current and 'GDAT' of a current worksheet gives its texts too. Worksheets are not
// part of undo, as windows are not.
#include "GSRoot.h"
#include "Project.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace StandIn {

namespace {

std::u16string Text(const GS::UniChar* text, size_t limit)
{
    std::u16string out;
    for (size_t i = 0; i < limit && text[i] != 0; ++i)
        out.push_back(char16_t(text[i]));
    return out;
}

void Put(GS::UniChar* to, size_t limit, const std::u16string& text)
{
    const size_t n = std::min(text.size(), limit - 1);
    for (size_t i = 0; i < n; ++i)
        to[i] = GS::UniChar(text[i]);
    to[n] = 0;
}

StoredWorksheet* Writable(const API_Guid& unId)
{
    for (StoredWorksheet& sheet : Project().worksheets)
        if (sheet.unId == unId)
            return &sheet;
    return nullptr;
}

void Describe(const StoredWorksheet& sheet, API_DatabaseInfo* info)
{
    std::memset(info, 0, sizeof(*info));
    info->typeID = APIDb_WorksheetID;
    info->databaseUnId = sheet.unId;
    Put(info->name, API_DatabaseNameLen, sheet.name);
    Put(info->ref, API_DatabaseRefLen, sheet.ref);
}

GSErrCode ListWorksheets(GSHandle* ids)
{
    if (ids == nullptr)
        return APIERR_BADPARS;
    const std::vector<StoredWorksheet>& sheets = Project().worksheets;
    *ids = BMAllocateHandle(Int32(sheets.size() * sizeof(API_Guid)), 0, 0);
    if (*ids == nullptr)
        return APIERR_GENERAL;
    for (size_t i = 0; i < sheets.size(); ++i)
        std::memcpy(**ids + i * sizeof(API_Guid), &sheets[i].unId, sizeof(API_Guid));
    return NoError;
}

}  // namespace

const StoredWorksheet* FindWorksheet(const API_Guid& unId)
{
    return Writable(unId);
}

bool WorksheetDatabaseCode(Int32 code, void* par1, GSErrCode* result)
{
    ProjectState& project = Project();
    if (code == APICode("GWDI")) {
        *result = ListWorksheets(static_cast<GSHandle*>(par1));
        return true;
    }
    auto* info = static_cast<API_DatabaseInfo*>(par1);
    const bool worksheetCode = code == APICode("GDBI") || code == APICode("NDAT") ||
                               code == APICode("MDAT");
    if (worksheetCode && info == nullptr) {
        *result = APIERR_BADPARS;
        return true;
    }
    if (code == APICode("GDBI")) {
        const StoredWorksheet* sheet = FindWorksheet(info->databaseUnId);
        if (sheet == nullptr) {
            *result = APIERR_BADDATABASE;
            return true;
        }
        Describe(*sheet, info);
        *result = NoError;
        return true;
    }
    if (code == APICode("NDAT")) {
        if (info->typeID != APIDb_WorksheetID) {
            *result = APIERR_BADPARS;
            return true;
        }
        StoredWorksheet sheet;
        sheet.unId = NewGuid();
        sheet.ref = Text(info->ref, API_DatabaseRefLen);
        sheet.name = Text(info->name, API_DatabaseNameLen);
        project.worksheets.push_back(sheet);
        Describe(sheet, info);
        *result = NoError;
        return true;
    }
    if (code == APICode("MDAT")) {
        StoredWorksheet* sheet = Writable(info->databaseUnId);
        if (sheet == nullptr) {
            *result = APIERR_BADDATABASE;
            return true;
        }
        sheet->ref = Text(info->ref, API_DatabaseRefLen);
        sheet->name = Text(info->name, API_DatabaseNameLen);
        *result = NoError;
        return true;
    }
    if (code == APICode("CDAT") && info != nullptr && info->typeID == APIDb_WorksheetID) {
        if (FindWorksheet(info->databaseUnId) == nullptr) {
            *result = APIERR_BADDATABASE;
            return true;
        }
        project.currentDatabase = DatabaseRef{APIDb_WorksheetID, info->databaseUnId};
        *result = NoError;
        return true;
    }
    if (code == APICode("GDAT") && info != nullptr &&
        project.currentDatabase.typeID == APIDb_WorksheetID) {
        const StoredWorksheet* sheet = FindWorksheet(project.currentDatabase.unId);
        if (sheet == nullptr)
            return false;
        Describe(*sheet, info);
        *result = NoError;
        return true;
    }
    return false;
}

std::vector<WorksheetInfo> Worksheets()
{
    std::vector<WorksheetInfo> out;
    for (const StoredWorksheet& sheet : Project().worksheets)
        out.push_back({sheet.unId, sheet.ref, sheet.name});
    return out;
}

bool ElementDatabase(const API_Guid& guid, Int32* typeID, API_Guid* unId)
{
    const StoredElement* stored = FindElement(guid);
    if (stored == nullptr)
        return false;
    *typeID = stored->database.typeID;
    *unId = stored->database.unId;
    return true;
}

}  // namespace StandIn
