// model/LibPartParams.h - parameter classes: typed access to library-part parameters by index.
//
// A parameter class maps a fixed parameter index to the GDL name of a parameter of its library
// part (GetParamName) and exchanges a typed value with that parameter. BaseLP names the indices
// every part has (0 "A", 1 "B", 2 "ZZYZX"); BaseIDLP adds the shared parameters of the site
// objects linked to a terrain (3 to 38). The derived classes with their own name tables are in
// ParamNames.h. A class never owns the parameter records: the caller attaches a handle through
// params.Attach and disposes of it.
//
// Direction: 1 writes the caller's value into the parameter; any other value reads it.
#pragma once

#include "common/LPParamList.h"

constexpr Int16 LPRead = 0;
constexpr Int16 LPWrite = 1;

// The answer for an index that no class names; no parameter has this name.
extern const char* const LPUnknownName;

// How the add-on exchanges a parameter, and the smallest array it expects (0 x 0: one value).
enum LPValueKind : Int32 { LPShort, LPInt, LPReal, LPText };
struct LPParamDef {
    const char* name;
    LPValueKind kind;
    Int32 dim1 = 0;
    Int32 dim2 = 0;
};

class BaseLP {
public:
    LPParamList params;

    // The parameter of that index in this class, or null; GetParamName answers its name.
    virtual const LPParamDef* GetParamDef(Int32 index) const;
    virtual const char* GetParamName(Int32 index) const;
    // The name of the attached list's record at a position (GetParamNameAt of the list).
    MV_String GetParamNameAt(Int32 position);
    virtual bool ExchangeShort(Int16& value, Int32 index, Int16 direction);
    virtual bool ExchangeInt(Int32& value, Int32 index, Int16 direction);
    virtual bool ExchangeReal(double& value, Int32 index, Int16 direction);
    virtual bool ExchangeRealByName(double& value, const MV_String& name, Int16 direction);
    virtual bool ExchangeString(MV_String& value, Int32 index, Int16 direction);
    virtual bool ExchangeStringByName(MV_String& value, const MV_String& name, Int16 direction);
    virtual bool ExchangeShortArray(MV_List<Int16>& list, Int32& dim1, Int32& dim2, Int32 index,
                                    Int16 direction);
    virtual bool ExchangeIntArray(MV_List<Int32>& list, Int32& dim1, Int32& dim2, Int32 index,
                                  Int16 direction);
    virtual bool ExchangeRealArray(MV_List<double>& list, Int32& dim1, Int32& dim2, Int32 index,
                                   Int16 direction);
    virtual bool ExchangeRealArrayByName(MV_List<double>& list, Int32& dim1, Int32& dim2,
                                         const MV_String& name, Int16 direction);
    virtual bool ExchangeStringArray(MV_List<MV_String>& list, Int32& dim1, Int32& dim2,
                                     Int32 index, Int16 direction);
    virtual bool ExchangeStringArrayByName(MV_List<MV_String>& list, Int32& dim1, Int32& dim2,
                                           const MV_String& name, Int16 direction);

protected:
    // The table entry for index when first <= index < first + N, else the base class's.
    template <typename Base, size_t N>
    const LPParamDef* DefOrBase(const LPParamDef (&table)[N], Int32 first, Int32 index) const
    {
        if (index >= first && index < first + Int32(N))
            return &table[index - first];
        return static_cast<const Base*>(this)->Base::GetParamDef(index);
    }
    MV_String NameOf(Int32 index) const { return MV_String(GetParamName(index)); }
    // False with error 6 when the name could not be made (the null string would name the
    // current record).
    bool HasName(const MV_String& name)
    {
        return name.buffer != nullptr || params.Fail(LPErr_Memory, false);
    }
};

// Site objects linked to a terrain; kind is the ElemTag kind of the object (0 left open).
class BaseIDLP : public BaseLP {
public:
    Int32 kind = 0;

    BaseIDLP() = default;
    explicit BaseIDLP(Int32 objectKind) : kind(objectKind) {}
    const LPParamDef* GetParamDef(Int32 index) const override;
};

// Indices of BaseIDLP's names.
enum BaseIDLPIndex : Int32 {
    LP_A = 0,
    LP_B = 1,
    LP_ZZYZX = 2,
    LP_IDresult = 3,
    LP_IDcut = 4,
    LP_IDfill = 5,
    LP_IDterrain = 6,
    LP_operatore = 7,
    LP_mesh_skirt_material = 9,
    LP_mesh_skirt = 10,
    LP_mesh_min_level = 11,
    LP_mesh_max_level = 12,
    LP_cuts_enne = 15,
    LP_cuts_node = 16,
    LP_change_level = 17,
    LP_macro_name = 30,
    LP_original_mesh_level = 38,
    LP_FirstOwn = 39,
};
