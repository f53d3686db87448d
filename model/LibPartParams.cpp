// model/LibPartParams.cpp - BaseLP's typed exchanges and the names of BaseLP and BaseIDLP.
//
// Every exchange by index builds the name from GetParamName, looks it up (the result becomes the
// list's current record) and then reads or writes the current record. A failed lookup leaves the
// caller's value as it was; a read of the wrong type gives 0 or the empty text and false.
#include "LibPartParams.h"

const char* const LPUnknownName = "???";

namespace {

const LPParamDef baseDefs[] = {{"A", LPReal}, {"B", LPReal}, {"ZZYZX", LPReal}};

const LPParamDef baseIDDefs[] = {
    {"IDresult", LPInt},          {"IDcut", LPInt},
    {"IDfill", LPInt},            {"IDterrain", LPInt},
    {"operatore", LPText},        {"penna3D", LPShort},
    {"mesh_skirt_material", LPShort}, {"mesh_skirt", LPReal},
    {"mesh_min_level", LPReal},   {"mesh_max_level", LPReal},
    {"nodi_ostacoli", LPInt, 1, 1}, {"ostacolo", LPReal, 1, 3},
    {"cuts_enne", LPInt, 1, 2},   {"cuts_node", LPReal, 1, 6},
    {"change_level", LPShort},    {"slope_inc_fill", LPReal},
    {"slope_inc_cut", LPReal},    {"cancella_obs", LPShort},
    {"perimetro_base_SX", LPReal, 1, 4}, {"perimetro_base_DX", LPReal, 1, 4},
    {"level_material", LPShort},  {"cut_material", LPShort},
    {"fill_material", LPShort},   {"show_2d", LPShort},
    {"perimetro_base", LPReal, 1, 4}, {"quota_minima", LPReal},
    {"quota_massima", LPReal},    {"macro_name", LPText},
    {"penna_fill", LPShort},      {"penna_bkg_fill", LPShort},
    {"penna_2D", LPShort},        {"resol_arco", LPShort},
    {"tlinea_obs", LPShort},      {"penna_obs", LPShort},
    {"show_2D_obs", LPShort},     {"original_mesh_level", LPReal},
};
static_assert(sizeof(baseIDDefs) / sizeof(baseIDDefs[0]) == 36, "BaseIDLP names 3 to 38");

// The array exchanges of the list know only 0 and 1: every direction but 1 reads.
Int16 ArrayDirection(Int16 direction) { return direction == LPWrite ? LPWrite : LPRead; }

// Reads or writes a number and truncates what was read into the caller's integer type.
template <typename T>
bool ExchangeTruncated(LPParamList& list, T& value, const MV_String& name, Int16 direction,
                       T (*truncate)(double))
{
    if (name.buffer == nullptr)
        return list.Fail(LPErr_Memory, false);
    double v = value;  // exact for every Int16 and Int32: a failed lookup keeps the value
    const bool ok = list.ExchangeRealByName(v, name, direction);
    if (direction != LPWrite)
        value = truncate(v);
    return ok;
}

}  // namespace

const LPParamDef* BaseLP::GetParamDef(Int32 index) const
{
    return index >= 0 && index < 3 ? &baseDefs[index] : nullptr;
}

MV_String BaseLP::GetParamNameAt(Int32 position)
{
    return ::GetParamNameAt(params, position);
}

const char* BaseLP::GetParamName(Int32 index) const
{
    const LPParamDef* def = GetParamDef(index);
    return def != nullptr ? def->name : LPUnknownName;
}

bool BaseLP::ExchangeShort(Int16& value, Int32 index, Int16 direction)
{
    return ExchangeTruncated(params, value, NameOf(index), direction, TruncToInt16);
}

bool BaseLP::ExchangeInt(Int32& value, Int32 index, Int16 direction)
{
    return ExchangeTruncated(params, value, NameOf(index), direction, TruncToInt32);
}

bool BaseLP::ExchangeReal(double& value, Int32 index, Int16 direction)
{
    const MV_String name = NameOf(index);
    return HasName(name) && ExchangeRealByName(value, name, direction);
}

bool BaseLP::ExchangeRealByName(double& value, const MV_String& name, Int16 direction)
{
    return params.ExchangeRealByName(value, name, direction);
}

bool BaseLP::ExchangeString(MV_String& value, Int32 index, Int16 direction)
{
    const MV_String name = NameOf(index);
    return HasName(name) && ExchangeStringByName(value, name, direction);
}

bool BaseLP::ExchangeStringByName(MV_String& value, const MV_String& name, Int16 direction)
{
    return params.ExchangeStringByName(value, name, direction);
}

bool BaseLP::ExchangeShortArray(MV_List<Int16>& list, Int32& dim1, Int32& dim2, Int32 index,
                                Int16 direction)
{
    return params.ExchangeShortArray(list, dim1, dim2, GetParamName(index),
                                     ArrayDirection(direction));
}

bool BaseLP::ExchangeIntArray(MV_List<Int32>& list, Int32& dim1, Int32& dim2, Int32 index,
                              Int16 direction)
{
    return params.ExchangeIntArray(list, dim1, dim2, GetParamName(index),
                                   ArrayDirection(direction));
}

bool BaseLP::ExchangeRealArray(MV_List<double>& list, Int32& dim1, Int32& dim2, Int32 index,
                               Int16 direction)
{
    const MV_String name = NameOf(index);
    return HasName(name) && ExchangeRealArrayByName(list, dim1, dim2, name, direction);
}

bool BaseLP::ExchangeRealArrayByName(MV_List<double>& list, Int32& dim1, Int32& dim2,
                                     const MV_String& name, Int16 direction)
{
    return params.ExchangeRealArray(list, dim1, dim2, name, ArrayDirection(direction));
}

bool BaseLP::ExchangeStringArray(MV_List<MV_String>& list, Int32& dim1, Int32& dim2,
                                 Int32 index, Int16 direction)
{
    const MV_String name = NameOf(index);
    return HasName(name) && ExchangeStringArrayByName(list, dim1, dim2, name, direction);
}

bool BaseLP::ExchangeStringArrayByName(MV_List<MV_String>& list, Int32& dim1, Int32& dim2,
                                       const MV_String& name, Int16 direction)
{
    return params.ExchangeStringArray(list, dim1, dim2, name, ArrayDirection(direction));
}

const LPParamDef* BaseIDLP::GetParamDef(Int32 index) const
{
    return DefOrBase<BaseLP>(baseIDDefs, 3, index);
}
