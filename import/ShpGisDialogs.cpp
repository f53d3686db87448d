// import/ShpGisDialogs.cpp - the GIS object choice and the name of a new GIS object.
#include "ShpGisDialogs.h"

#include "common/LibPartLookup.h"
#include "common/ResString.h"
#include "common/StringLists.h"
#include "dialogs/Alerts.h"
#include "dialogs/DialogServices.h"
#include "dialogs/SettingsDialog.h"
#include "model/SiteObjectHelpers.h"
#include "hostcalls/ElementCalls.h"

#include "GSRoot.h"
#include "HostDialogs.h"

#include <algorithm>
#include <vector>

namespace {

// Runs two modal dialogs through message handlers, SelectProc for the choice of a GIS object and
// NameProc for a new object's name, each reaching its data through the user pointer it was started
// with. In the choice dialog Init fills the lists and pop-ups, Change and ToggleField follow the
// user's input, and Accept writes the options when the dialog closes with item 1. Rows mirror
// shared stores by position, row n standing for entry n - 1 of the record's fields or of
// GisFieldAssociations, so a fill follows each sort or newly read object.
constexpr Int16 SelectTitleEntry = 28;  // "Select GIS object to use for conversion"
constexpr Int16 NameTitleEntry = 183;   // "Name new object..."
// Item numbers of the choice dialog. SelectProc treats SortSelected to SortType as one unbroken
// range and turns it into the sort modes 1 to 3, so these three have to stay consecutive and in
// this order.
constexpr Int16 NewRadio = 3, SortSelected = 4, SortName = 5, SortType = 6, FieldList = 7,
                SelectAll = 8, ExistingRadio = 9, ExistingPopup = 10, ParamList = 11,
                AssociateRadio = 12, RealFields = 13, IntegerFields = 14, TextFields = 15,
                AssociatePopup = 16, AssociationList = 17;
constexpr Int16 NameEdit = 3;
constexpr Int16 RowHeight = 21;
constexpr Int16 StyleKnown = 4, StyleOther = 20;
constexpr Int32 TitleParamType = 15;
// 180 divided by pi: an angle default of 1.5708 radians is kept as about 90 degrees.
constexpr double DegreesPerRadian = 57.29577951308232;

// The text shown where a parameter has no field. It is the first entry of the three field pop-ups
// and also what Accept compares with to store no field, so both sides have to take it from here.
MV_String NoField()
{
    return MV_String("----", MV_EncodingSystem);
}

// The range test rests on the host's numbering, in which lengths and angles lie between whole
// numbers and decimals. Text lies outside that range and is tested on its own.
bool IsValueType(Int32 type)
{
    return (type >= APIParT_Integer && type <= APIParT_RealNum) || type == APIParT_CString;
}

// The cell's text; row 0 is the first selected row.
MV_String GetListTabItemString(Int16 d, Int16 list, Int16 row, Int16 field)
{
    if (row == 0)
        row = DGListGetSelected(d, list, 1);
    // Zero-filled and one unit longer than the 255 units read back, so the text has an end even
    // when the cell fills the buffer.
    GS::UniChar units[256] = {};
    DGListGetTabItemText(d, list, row, field, units, 256);
    return TextOfUnits(units, 255);
}

void SetText(Int16 d, Int16 item, Int16 entry)
{
    DGSetItemText(d, item, TextUnits(LocalString(StringList::DialogTexts, entry)));
}

void AppendPopup(Int16 d, Int16 popup, const MV_String& text)
{
    // The new entry goes to the bottom, so its number equals the count after the insertion: with
    // three entries before, the text is set on entry 4.
    DGPopUpInsertItem(d, popup, DG_POPUP_BOTTOM);
    DGPopUpSetItemText(d, popup, DGPopUpGetItemCount(d, popup), TextUnits(text));
}

void SetColumns(Int16 d, Int16 list, const std::vector<std::pair<Int16, Int16>>& columns)
{
    // Item 0 stands for all rows, so a fill starts from an empty list and can be repeated after a
    // sort or a change of object. The pairs hold the begin and end of the columns, which the list
    // numbers from 1.
    DGListDeleteItem(d, list, 0);
    DGListSetTabFieldCount(d, list, Int16(columns.size()));
    for (size_t c = 0; c < columns.size(); ++c)
        DGListSetTabFieldData(d, list, Int16(c + 1), columns[c].first, columns[c].second);
    DGListSetItemHeight(d, list, RowHeight);
}

// Row f + 1 shows field f; ToggleField and the select-all branch of Change use the same relation
// to get from row to field. The icon in column 1 repeats the field's selected flag, so the two
// have to be changed together.
void FillDbfFieldList(Int16 d, const ShpImportRec& record)
{
    SetColumns(d, FieldList, {{1, 20}, {71, 190}, {201, 230}});
    for (Int32 f = 0; f < record.fields.count; ++f) {
        const DBFFieldData& field = record.fields[f];
        DGListInsertItem(d, FieldList, DG_LIST_BOTTOM);
        const Int16 row = Int16(f + 1);
        SetListTabItemIcon(d, FieldList, row, 1,
                           field.selected != 0 ? GisIconMarked : GisIconUnmarked);
        DGListSetTabItemText(d, FieldList, row, 2, TextUnits(field.name));
        SetListTabItemIcon(d, FieldList, row, 3, GisFieldKindIcon(field.kind));
    }
}

bool AnyFieldFits(const SHPParamData& param, const MV_List<DBFFieldData>& fields)
{
    return PresetFieldFor(param, fields) >= 0;
}

void ColourRow(Int16 d, Int16 list, Int16 row, const SHPParamData& param, bool green)
{
    // A type without an icon of its own turns red whatever the green argument says. The other rows
    // become green or black, with the known style set anew.
    if (GisParamTypeIcon(param.type) == GisIconOther) {
        DGListSetItemColor(d, list, row, 65535, 0, 0);
        DGListSetItemStyle(d, list, row, StyleOther);
        return;
    }
    if (green)
        DGListSetItemColor(d, list, row, 0, 65535, 0);
    else
        DGListSetItemColor(d, list, row, 0, 0, 0);
    DGListSetItemStyle(d, list, row, StyleKnown);
}

void FillGisParamList(Int16 d, const ShpImportRec& record)
{
    SetColumns(d, ParamList, {{5, 240}, {241, 280}});
    for (Int32 p = 0; p < GisFieldAssociations.count; ++p) {
        const SHPParamData& param = GisFieldAssociations[p];
        DGListInsertItem(d, ParamList, DG_LIST_BOTTOM);
        const Int16 row = Int16(p + 1);
        DGListSetTabItemText(d, ParamList, row, 1, TextUnits(param.description));
        SetListTabItemIcon(d, ParamList, row, 2, GisParamTypeIcon(param.type));
        // Green needs both the name and the kind to fit, so a length parameter named like a
        // whole-number field stays black.
        ColourRow(d, ParamList, row, param, AnyFieldFits(param, record.fields));
    }
}

// Gives each value parameter its preset field, or the dashes when none fits, so filling the list
// again drops what the user had chosen in column 3. Parameters of other types get a blank text
// instead of dashes, and ShowFieldPopup offers them no pop-up.
void FillGisAssociationList(Int16 d, const ShpImportRec& record)
{
    SetColumns(d, AssociationList, {{5, 220}, {221, 260}, {261, 410}});
    for (Int32 p = 0; p < GisFieldAssociations.count; ++p) {
        const SHPParamData& param = GisFieldAssociations[p];
        DGListInsertItem(d, AssociationList, DG_LIST_BOTTOM);
        const Int16 row = Int16(p + 1);
        DGListSetTabItemText(d, AssociationList, row, 1, TextUnits(param.description));
        SetListTabItemIcon(d, AssociationList, row, 2, GisParamTypeIcon(param.type));
        MV_String shown("");
        if (IsValueType(param.type)) {
            const Int32 field = PresetFieldFor(param, record.fields);
            shown = field >= 0 ? record.fields[field].name : NoField();
        }
        DGListSetTabItemText(d, AssociationList, row, 3, TextUnits(shown));
        ColourRow(d, AssociationList, row, param, false);
    }
}

void ReadObjectOfPopup(Int16 d, Int16 popup)
{
    // Without an entry there is no name to look up; clearing the associations keeps the parameters
    // of an object read earlier from being listed.
    if (DGPopUpGetItemCount(d, popup) == 0) {
        GisFieldAssociations.Clear();
        return;
    }
    ReadGisObjectParams(GetPopupItemString(d, popup, 0));
}

void EnableItems(Int16 d, std::initializer_list<Int16> on, std::initializer_list<Int16> off)
{
    for (Int16 item : on)
        DGEnableItem(d, item);
    for (Int16 item : off)
        DGDisableItem(d, item);
}

void ChooseMode(Int16 d, Int16 radio)
{
    // Selections go first, so no row stays selected in a list that is about to be disabled. Each
    // branch below then sets all nine controls of the three ways on or off, which makes the result
    // independent of the mode before.
    for (Int16 list : {FieldList, ParamList, AssociationList})
        DGListDeselectItem(d, list, 0);
    if (radio == NewRadio)
        EnableItems(d, {SortSelected, SortName, SortType, FieldList, SelectAll},
                    {ExistingPopup, ParamList, AssociatePopup, AssociationList});
    else if (radio == ExistingRadio)
        EnableItems(d, {ExistingPopup, ParamList},
                    {SortSelected, SortName, SortType, FieldList, SelectAll, AssociatePopup,
                     AssociationList});
    else
        EnableItems(d, {AssociatePopup, AssociationList},
                    {SortSelected, SortName, SortType, FieldList, SelectAll, ExistingPopup,
                     ParamList});
}

// The field pop-up a row of that type icon takes on list 17; 0 for none.
Int16 PopupForIcon(Int16 icon)
{
    // Decimals, lengths and angles share one pop-up, because FieldKindFitsParamType accepts a
    // decimal field for all three.
    switch (icon) {
    case GisIconText: return TextFields;
    case GisIconInteger: return IntegerFields;
    case GisIconReal:
    case GisIconLength:
    case GisIconAngle: return RealFields;
    default: return 0;
    }
}

void ShowFieldPopup(Int16 d, const ShpImportRec& record)
{
    const Int16 row = DGListGetSelected(d, AssociationList, 1);
    if (row == 0)
        return;
    // The cell's text is the record of the choice: it is matched with the field names, and found
    // stays -1 for the dashes. The type icon in column 2 then tells which pop-up the row takes.
    const MV_String shown = GetListTabItemString(d, AssociationList, row, 3);
    Int32 found = -1;
    for (Int32 f = 0; f < record.fields.count && found < 0; ++f)
        if (SameGisText(record.fields[f].name, shown))
            found = f;
    const Int16 popup = PopupForIcon(GetListTabItemIconId(d, AssociationList, row, 2));
    // The pop-ups of other kinds are hidden before the early return, so one shown for an earlier
    // row also disappears when this row takes none.
    for (Int16 other : {RealFields, IntegerFields, TextFields})
        if (other != popup)
            DGHideItem(d, other);
    if (popup == 0)
        return;
    DGListSetDialItemOnTabField(d, AssociationList, 3, 0);
    DGListSetDialItemOnTabField(d, AssociationList, 3, popup);
    DGShowItem(d, popup);
    // Entry 1 holds the dashes and stays chosen when the row has no field, so the search starts at
    // 2. With the entries "----", "AREA", "HEIGHT" and "HEIGHT" in the cell it stops at e = 3.
    Int16 entry = 1;
    if (found >= 0)
        for (Int16 e = 2; e <= DGPopUpGetItemCount(d, popup); ++e)
            if (SameGisText(GetPopupItemString(d, popup, e), record.fields[found].name)) {
                entry = e;
                break;
            }
    DGPopUpSelectItem(d, popup, entry);
}

void Init(Int16 d, ShpImportRec& record)
{
    SetSettingsDlgStandardTexts(d, SelectTitleEntry);
    SetText(d, NewRadio, 188);
    SetText(d, SortSelected, 184);
    SetText(d, SortName, 185);
    SetText(d, SortType, 186);
    SetText(d, SelectAll, 187);
    SetText(d, ExistingRadio, 189);
    SetText(d, AssociateRadio, 190);
    for (Int16 popup : {RealFields, IntegerFields, TextFields})
        DGHideItem(d, popup);
    const Int32 mode = record.settings.objectMode;
    // A mode other than 1 and 2 selects the third radio button.
    DGSelectRadio(d, mode == 1 ? NewRadio : mode == 2 ? ExistingRadio : AssociateRadio);
    EnableItems(d, {}, {ExistingPopup, ParamList, AssociatePopup, AssociationList});
    const MV_List<MV_String>& objects = record.settings.objectNames;
    // The first object is read before the lists are filled, as FillGisParamList and
    // FillGisAssociationList take their rows from GisFieldAssociations.
    if (objects.count == 0)
        GisFieldAssociations.Clear();
    else
        ReadGisObjectParams(objects[0]);
    // Both pop-ups take the names in the order of objectNames, which lets Accept turn an entry
    // number straight into an index.
    for (Int32 i = 0; i < objects.count; ++i) {
        AppendPopup(d, ExistingPopup, objects[i]);
        AppendPopup(d, AssociatePopup, objects[i]);
    }
    // The dashes go in before the fields, which makes them entry 1 as ShowFieldPopup expects.
    for (Int16 popup : {RealFields, IntegerFields, TextFields}) {
        DGSetItemFont(d, popup, 4);
        AppendPopup(d, popup, NoField());
    }
    // Dividing the fields by kind, 1 for text, 0 for whole numbers and the rest for decimals, is
    // what keeps unfitting fields out of a row's pop-up.
    for (Int32 f = 0; f < record.fields.count; ++f) {
        const Int16 kind = record.fields[f].kind;
        AppendPopup(d, kind == 1 ? TextFields : kind == 0 ? IntegerFields : RealFields,
                    record.fields[f].name);
    }
    FillDbfFieldList(d, record);
    FillGisParamList(d, record);
    FillGisAssociationList(d, record);
    DGSetDialogClientSize(d, 1020, 477, 0, true);
    DGSetFocus(d, -1);
}

void ToggleField(Int16 d, ShpImportRec& record, const DGItemClickData* click)
{
    // Rows count from 1, so a click without data, above the first row or below the last field has
    // to be turned away before row - 1 is used as an index.
    if (click == nullptr || click->row < 1 || click->row > record.fields.count)
        return;
    Int16 begin = 0, end = 0;
    // The edges are asked from the list, so the test follows the widths given in FillDbfFieldList.
    // A click outside the mark column changes nothing.
    DGListGetTabFieldData(d, FieldList, 1, &begin, &end);
    if (click->x < begin || click->x > end)
        return;
    DBFFieldData& field = record.fields[click->row - 1];
    // The icon decides the old state; the flag and the icon are then both set from it and agree
    // afterwards.
    const bool marked = GetListTabItemIconId(d, FieldList, click->row, 1) == GisIconMarked;
    field.selected = marked ? 0 : 1;
    SetListTabItemIcon(d, FieldList, click->row, 1, marked ? GisIconUnmarked : GisIconMarked);
    DGListDeselectItem(d, FieldList, click->row);
    DGRedrawItem(d, FieldList);
    DGSetFocus(d, -1);
}

void Change(Int16 d, Int16 item, ShpImportRec& record)
{
    switch (item) {
    case NewRadio:
    case ExistingRadio:
    case AssociateRadio:
        ChooseMode(d, DGGetCheckedRadio(d, NewRadio));
        break;
    case SelectAll:
        // The check box serves as a push button: it is cleared at once and can be used again after
        // single fields were unmarked. There is no counterpart that unmarks all fields.
        if (DGGetCheckBoxState(d, SelectAll)) {
            DGSetCheckBoxState(d, SelectAll, false);
            for (Int32 f = 0; f < record.fields.count; ++f) {
                record.fields[f].selected = 1;
                SetListTabItemIcon(d, FieldList, Int16(f + 1), 1, GisIconMarked);
            }
        }
        break;
    case ExistingPopup:
        ReadObjectOfPopup(d, ExistingPopup);
        FillGisParamList(d, record);
        break;
    case AssociatePopup:
        ReadObjectOfPopup(d, AssociatePopup);
        FillGisAssociationList(d, record);
        break;
    case RealFields:
    case IntegerFields:
    case TextFields: {
        // The chosen field is written to the cell alone; GisFieldAssociations takes it over when
        // Accept runs. Row 0 means that no row is selected.
        const Int16 row = DGListGetSelected(d, AssociationList, 1);
        if (row > 0)
            DGListSetTabItemText(d, AssociationList, row, 3,
                                 TextUnits(GetPopupItemString(d, item, 0)));
        break;
    }
    case AssociationList:
        ShowFieldPopup(d, record);
        break;
    default:
        break;
    }
}

void Accept(Int16 d, ShpImportRec& record)
{
    ShpImportOptions& s = record.settings;
    const Int16 radio = DGGetCheckedRadio(d, NewRadio);
    if (radio == NewRadio) {
        s.objectMode = 1;
        s.chosenObject = 0;
        return;
    }
    if (radio == ExistingRadio) {
        s.objectMode = 2;
        // Pop-up entries count from 1 and objectNames from 0, so the third entry gives index 2.
        s.chosenObject = Int32(DGPopUpGetSelected(d, ExistingPopup)) - 1;
        return;
    }
    s.objectMode = 3;
    s.chosenObject = Int32(DGPopUpGetSelected(d, AssociatePopup)) - 1;
    const Int16 rows = DGListGetItemCount(d, AssociationList);
    // Row r belongs to association r - 1, and the loop ends at the shorter of list and
    // associations. The dashes are display text and must not be stored as a field name.
    for (Int16 row = 1; row <= rows && row <= GisFieldAssociations.count; ++row) {
        const MV_String text = GetListTabItemString(d, AssociationList, row, 3);
        GisFieldAssociations[row - 1].field =
            SameGisText(text, NoField()) ? MV_String("", MV_EncodingSystem) : text;
    }
}

Int16 SelectProc(Int16 message, Int16 d, Int16 item, void* userData, void* msgData)
{
    auto& data = *static_cast<GisObjectSelectDlgData*>(userData);
    ShpImportRec& record = *data.target;
    switch (message) {
    case DG_MSG_INIT:
        data.dialogId = d;
        Init(d, record);
        return 0;
    case DG_MSG_CLOSE:
        // The controls are read while the dialog still exists, and for item 1 alone. Marks and
        // field order are different: ToggleField and SortDbfFields write to the record at once, so
        // leaving with item 2 does not take them back.
        if (item == 1)
            Accept(d, record);
        data.dialogId = 0;
        return item;
    case DG_MSG_CLICK:
        if (item == 1 || item == 2)
            return item;
        // Item 5, for instance, gives 5 - 4 + 1 = 2, the order by name. The list is filled again
        // because its rows follow the positions of the fields.
        if (item >= SortSelected && item <= SortType) {
            SortDbfFields(record, Int16(item - SortSelected + 1));
            FillDbfFieldList(d, record);
            return 0;
        }
        if (item == FieldList) {
            ToggleField(d, record, static_cast<const DGItemClickData*>(msgData));
            return 0;
        }
        // Radio buttons and check boxes may come as a click or as a change.
        if (item == NewRadio || item == ExistingRadio || item == AssociateRadio ||
            item == SelectAll)
            Change(d, item, record);
        return 0;
    case DG_MSG_CHANGE:
        Change(d, item, record);
        return 0;
    default:
        return 0;
    }
}

Int16 NameProc(Int16 message, Int16 d, Int16 item, void* userData, void* /*msgData*/)
{
    auto& data = *static_cast<NameNewObjectDlgData*>(userData);
    switch (message) {
    case DG_MSG_INIT:
        data.dialogId = d;
        DGSetDialogTitle(d, TextUnits(LocalString(StringList::DialogTexts, NameTitleEntry)));
        DGSetItemText(d, 1, TextUnits(CommonText(64)));
        DGSetItemText(d, 2, TextUnits(CommonText(5)));
        DGSetItemText(d, NameEdit, TextUnits(data.name));
        DGSetDialogClientSize(d, 320, 93, 0, true);
        DGSetFocus(d, NameEdit);
        return 0;
    case DG_MSG_CLOSE:
        // The name is taken on item 1 alone; after a cancel data.name keeps the text
        // NameNewObjectDlg gave it.
        if (item == 1)
            data.name = GetItemString(d, NameEdit);
        data.dialogId = 0;
        return item;
    case DG_MSG_CLICK: {
        if (item == 2)
            return 2;
        if (item != 1)
            return 0;
        // Only a usable name lets item 1 through. Otherwise the message is shown and 0 keeps the
        // dialog open with the typed text, so the user can correct it.
        const GisNameProblem problem = CheckNewGisObjectName(GetItemString(d, NameEdit));
        if (problem == GisName_Ok)
            return 1;
        ShowShpMessage(GisNameProblemMessage(problem));
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace

// The five types named here are those a field can serve; ColourRow takes GisIconOther as the sign
// of all the rest.
Int16 GisParamTypeIcon(Int32 type)
{
    switch (type) {
    case APIParT_CString: return GisIconText;
    case APIParT_Integer: return GisIconInteger;
    case APIParT_RealNum: return GisIconReal;
    case APIParT_Length: return GisIconLength;
    case APIParT_Angle: return GisIconAngle;
    default: return GisIconOther;
    }
}

Int16 GisFieldKindIcon(Int16 kind)
{
    return kind == 1 ? GisIconText : kind == 0 ? GisIconInteger : GisIconReal;
}

Int32 PresetFieldFor(const SHPParamData& param, const MV_List<DBFFieldData>& fields)
{
    // A match in name alone does not end the search: for a length parameter HEIGHT a whole-number
    // field HEIGHT is passed over, and a later decimal field of that name would be taken.
    for (Int32 f = 0; f < fields.count; ++f)
        if (SameGisText(fields[f].name, param.description) &&
            FieldKindFitsParamType(fields[f].kind, param.type))
            return f;
    return -1;
}

void SortDbfFields(ShpImportRec& record, Int16 mode)
{
    const Int32 n = record.fields.count;
    // order[k] is the old position of the field that moves to place k. Positions are sorted
    // instead of the fields themselves, so the same order can be applied to the rows of values
    // afterwards.
    std::vector<Int32> order(static_cast<size_t>(n));
    for (Int32 f = 0; f < n; ++f)
        order[size_t(f)] = f;
    const auto group = [&](Int32 f) {
        const DBFFieldData& field = record.fields[f];
        if (mode == 1)
            return field.selected != 0 ? 0 : 1;
        return field.kind == 1 ? 0 : field.kind == 0 ? 1 : 2;
    };
    // A mode outside 1 to 3 returns before anything has been moved.
    if (mode == 2)
        std::stable_sort(order.begin(), order.end(), [&](Int32 a, Int32 b) {
            return record.fields[a].name < record.fields[b].name;
        });
    else if (mode == 1 || mode == 3)
        std::stable_sort(order.begin(), order.end(),
                         [&](Int32 a, Int32 b) { return group(a) < group(b); });
    else
        return;
    // The new list is completed before it replaces the old one, since order refers to the old
    // positions.
    MV_List<DBFFieldData> fields;
    for (Int32 f = 0; f < n; ++f)
        fields.Insert(record.fields[order[size_t(f)]], -1);
    record.fields = fields;
    // Values lie row after row with n to a row. Without fields there are no rows, which also
    // avoids a division by zero.
    const Int32 rows = n == 0 ? 0 : record.values.count / n;
    for (Int32 r = 0; r < rows; ++r) {
        // The row is copied out first, as writing in place would overwrite values still to be
        // moved. With n = 3 and order 2, 0, 1 the second row, values 3 to 5, receives the old
        // values 5, 3, 4.
        std::vector<DBFData> row;
        for (Int32 f = 0; f < n; ++f)
            row.push_back(record.values[r * n + order[size_t(f)]]);
        for (Int32 f = 0; f < n; ++f)
            record.values[r * n + f] = row[size_t(f)];
    }
}

void ReadGisObjectParams(const MV_String& name)
{
    GisFieldAssociations.Clear();
    const Int32 index = GetLibPartIndexByName(name, LibType_Object);
    API_AddParType** params = nullptr;
    // The associations are already cleared here, so each failure leaves them empty and not with
    // another object's parameters.
    if (index < 1 || !GetLibPartDefaultParams(index, &params, nullptr, nullptr, nullptr) ||
        params == nullptr)
        return;
    const Int32 count = ParamRecordCount(params);
    // Starting at the subtype's count skips the inherited parameters. While that count is still 0
    // they would be listed as well, so RefreshGisSubtypeParamCount has to run first.
    for (Int32 p = std::max<Int32>(GisSubtypeParamCount, 0); p < count; ++p) {
        const API_AddParType& param = (*params)[p];
        SHPParamData record;
        record.name = ParamShortName(param);
        if (SameGisText(record.name, MV_String("XYZ", MV_EncodingSystem)))
            continue;
        record.description = ParamDescription(param);
        record.type = param.typeID;
        // A parameter with a dimension is an array and has no single default, so it is listed
        // without text or value.
        const bool array = param.dim1 > 0 || param.dim2 > 0;
        if (param.typeID == APIParT_CString && !array) {
            UInt32 textUnits = 0;
            // Stops at the terminator or at the last place of the host's text, whichever comes
            // first, so an unterminated default is not read past its end.
            while (textUnits < UInt32(API_ParTextLen - 1) && param.value.uStr[textUnits] != 0)
                ++textUnits;
            record.text = MV_String("");
            record.text.AppendChars(param.value.uStr, textUnits);
        } else if (!array && param.typeID != TitleParamType) {
            record.value = param.typeID == APIParT_Angle ? param.value.real * DegreesPerRadian
                                                         : param.value.real;
        }
        record.field = MV_String("");
        GisFieldAssociations.Insert(record, -1);
    }
    // The records copied what they need from the handle, which is released here after the last use
    // of param.
    ACAPI_DisposeAddParHdl(&params);
}

bool GisObjectSelectDlg(GisObjectSelectDlgData& data, ShpImportRec& record)
{
    // The target has to be set before the dialog runs, because SelectProc follows it on every
    // message, the first included.
    data.target = &record;
    data.dialogId = 0;
    return RunSettingsDlgModal(GisObjectSelectDlgId, SelectProc, &data) == 1;
}

bool NameNewObjectDlg(NameNewObjectDlgData& data)
{
    data.name = MV_String("", MV_EncodingSystem);
    return RunSettingsDlgModal(NameNewObjectDlgId, NameProc, &data) == 1;
}
