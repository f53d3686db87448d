// model/ParamNames.cpp - name tables of the parameter classes and the list of their parts.
//
// Each table holds the class's own parameters from its first index on, with the value kind the
// exchange uses and, for arrays, the smallest array the exchange expects (rows x columns).
#include "ParamNames.h"

namespace {

// An entry carries no index of its own: its position gives it. With the first index 39 used below,
// livello is 39 and mesh_level is 40, so inserting, removing or moving an entry renumbers whatever
// follows it.
const LPParamDef basinBuilderDefs[] = {{"livello", LPReal}, {"mesh_level", LPReal}};

// The name language, at 43 here, returns in other tables at other indices (46 in diggingDefs, 64
// in roadDefs, 3 in localizatorDefs), so an index means something only together with its class.
const LPParamDef basinDefs[] = {
    {"perimetro_base", LPReal, 1, 3}, {"show_fill", LPShort}, {"retino", LPShort},
    {"negative_level", LPReal},       {"language", LPShort},
};

// angolo_falda (41), negative_level (44) and acca_palazzo (45) are reals, the rest shorts.
// negative_level is 42 in basinDefs but 44 here, so code cannot carry the index over from one to
// the other.
const LPParamDef buildingDefs[] = {
    {"mat_oggetto", LPShort}, {"mostra_falda", LPShort},   {"angolo_falda", LPReal},
    {"mat_falda", LPShort},   {"retino", LPShort},         {"negative_level", LPReal},
    {"acca_palazzo", LPReal},
};

// The 28 entries cover 39 to 66. An array uses up one index whatever its size: rgb_colore with 4 x
// 3 values is 51 and quota_media right after it is 52. passo_main (45) is the one LPInt, while
// passo (39) is a real.
const LPParamDef contourLineDefs[] = {
    {"passo", LPReal},           {"quota_min_depth", LPReal},  {"quota_max_depth", LPReal},
    {"main_secondary", LPShort}, {"penna_1", LPShort},         {"penna_2", LPShort},
    {"passo_main", LPInt},       {"scarpate", LPShort},        {"contour_line", LPShort},
    {"gradiente", LPShort},      {"usa_quota_media", LPShort}, {"usa_quota_media_2", LPShort},
    {"rgb_colore", LPReal, 4, 3}, {"quota_media", LPReal},     {"quota_media_2", LPReal},
    {"penna_depth", LPShort},    {"colore_1", LPShort},        {"colore_2", LPShort},
    {"colore_3", LPShort},       {"colore_4", LPShort},        {"show_section", LPShort},
    {"BB_coor", LPReal, 2, 2},   {"flag_2d", LPShort},         {"flag_3d", LPShort},
    {"auto_update", LPShort},    {"quantita", LPReal, 1, 2},   {"identificatori", LPText, 1, 2},
    {"language", LPShort},
};

// The entries at 42 to 45 (slope_direction, slope, X_origo, Y_origo) belong to the sloped form
// alone, yet they stay in the shared table so that language keeps index 46 in both forms.
// DiggingLP::GetParamDef holds their limits as numbers, so moving one of them means changing the
// limits there too.
const LPParamDef diggingDefs[] = {
    {"slope_angle_cut", LPReal}, {"slope_angle_fill", LPReal}, {"livello", LPReal},
    {"slope_direction", LPReal}, {"slope", LPReal},            {"X_origo", LPReal},
    {"Y_origo", LPReal},         {"language", LPShort},
};

// The fill slopes stand at 39 and 40 here, whereas roadDefs begins with the cut slopes and has the
// same two fill names at 41 and 42.
const LPParamDef obstacleDefs[] = {
    {"slope_SX_fill", LPReal}, {"slope_DX_fill", LPReal},      {"retino", LPShort},
    {"mat_oggetto", LPShort},  {"originale", LPReal, 1, 3},    {"a_sinistra", LPShort},
};

// A size of 1 x 1 marks an array that may be as small as one element, which is not the same as an
// entry without sizes: mat (41) is an array, offset_Z (46) and show_ID (48) are single values.
const LPParamDef paintDefs[] = {
    {"nodes", LPInt, 1, 1},         {"coordinates", LPReal, 1, 3}, {"mat", LPShort, 1, 1},
    {"retino", LPShort, 1, 1},      {"penna_retino", LPShort, 1, 1},
    {"sfondo_retino", LPShort, 1, 1}, {"penna", LPShort, 1, 1},  {"offset_Z", LPReal},
    {"origine", LPReal, 1, 2},      {"show_ID", LPShort},          {"dislivello", LPReal, 1, 1},
};

// language is 64 and not the last entry: use_new_slope, slope_depth_fill and slope_depth_cut
// follow at 65 to 67. A further parameter added at the end leaves the existing indices as they
// are. The last two have fill before cut, the reverse of the order at 39 to 42.
const LPParamDef roadDefs[] = {
    {"slope_SX_cut", LPReal},      {"slope_DX_cut", LPReal},     {"slope_SX_fill", LPReal},
    {"slope_DX_fill", LPReal},     {"road_SX", LPReal, 1, 3},    {"road_DX", LPReal, 1, 3},
    {"IDoriginal", LPInt},         {"sezione", LPShort},         {"penna_divisori", LPShort},
    {"penna_rette", LPShort},      {"penna_curve", LPShort},     {"penna_linee", LPShort},
    {"penna_terreno", LPShort},    {"font", LPText},             {"size", LPReal},
    {"font_pen", LPShort},         {"livello_minimo", LPReal},   {"tlinea_divisore", LPShort},
    {"tlinea_rette", LPShort},     {"mostra_strada", LPShort},   {"left_section", LPShort},
    {"right_section", LPShort},    {"flip_left", LPShort},       {"flip_right", LPShort},
    {"flag_modificato", LPShort},  {"language", LPShort},        {"use_new_slope", LPShort},
    {"slope_depth_fill", LPReal},  {"slope_depth_cut", LPReal},
};

// Index 40 is a short here and a real in basinBuilderDefs, so going through the wrong class would
// get the value kind wrong as well as the name.
const LPParamDef sideWalkDefs[] = {{"thck", LPReal}, {"latosinistro", LPShort}};

// mat is a single short at 39 here, while paintDefs has an array of that name at 41. posizione
// (41) is text between two numeric entries.
const LPParamDef wallDefs[] = {
    {"mat", LPShort}, {"spessore", LPReal}, {"posizione", LPText}, {"retino", LPShort},
};

// Even one entry needs its table: the first and the last index are both 3, and 0 to 2 are left to
// BaseLP.
const LPParamDef localizatorDefs[] = {{"language", LPShort}};

// Two entries hold a level: livello (8) is an array of at least one real, livello_singolo (12) a
// single real. codice and commenti (13, 14) are single texts, unlike those in markerPtDefs.
const LPParamDef markerDefs[] = {
    {"tipo", LPShort},         {"marker_size", LPReal},    {"font", LPText},
    {"size", LPReal},          {"corsivo", LPShort},       {"livello", LPReal, 1, 1},
    {"passo_X", LPReal},       {"passo_Y", LPReal},        {"matrice", LPShort},
    {"livello_singolo", LPReal}, {"codice", LPText},       {"commenti", LPText},
    {"show_level", LPShort},   {"show_code", LPShort},     {"show_comment", LPShort},
    {"penna_marker", LPShort}, {"penna_testo", LPShort},   {"angolo_testo", LPReal},
    {"point_ref", LPReal, 1, 2}, {"icsy_offset", LPReal},  {"ipsy_offset", LPReal},
    {"zeta_offset", LPReal},   {"Marker_Active", LPShort},
};

// This agrees with markerDefs from 3 to 6 and then parts from it: 7 is the array coordinates here
// but corsivo there, and corsivo has its place at 16. codice and commenti are arrays here, so
// neither indices past 6 nor the handling of these texts can be shared between the two marker
// classes.
const LPParamDef markerPtDefs[] = {
    {"tipo", LPShort},          {"marker_size", LPReal},     {"font", LPText},
    {"size", LPReal},           {"coordinates", LPReal, 1, 3}, {"codice", LPText, 1, 1},
    {"commenti", LPText, 1, 1}, {"show_level", LPShort},     {"show_code", LPShort},
    {"show_comment", LPShort},  {"penna_marker", LPShort},   {"penna_testo", LPShort},
    {"angolo_testo", LPReal},   {"corsivo", LPShort},        {"icsy_offset", LPReal},
    {"ipsy_offset", LPReal},    {"Marker_Active", LPShort},
};

// P_range_1 to P_range_6 take 6 to 11 and color_1 to color_7 take 12 to 18, one colour more than
// range values. prefsDefs repeats these thirteen in the same order from 160 on, but puts
// penna_testo before penna_frame (178, 179), while here penna_frame is 26 and penna_testo 27.
const LPParamDef slopeRangeDefs[] = {
    {"XYZ_mask", LPReal, 1, 3}, {"indici", LPInt, 1, 1},   {"slopes", LPReal, 1, 1},
    {"P_range_1", LPShort},     {"P_range_2", LPShort},    {"P_range_3", LPShort},
    {"P_range_4", LPShort},     {"P_range_5", LPShort},    {"P_range_6", LPShort},
    {"color_1", LPShort},       {"color_2", LPShort},      {"color_3", LPShort},
    {"color_4", LPShort},       {"color_5", LPShort},      {"color_6", LPShort},
    {"color_7", LPShort},       {"mostra_3D", LPShort},    {"alzatore", LPReal},
    {"text_A", LPText},         {"text_B", LPText},        {"text_C", LPText},
    {"font_family", LPText},    {"size", LPReal},          {"penna_frame", LPShort},
    {"penna_testo", LPShort},   {"legenda_offset", LPShort}, {"legenda_angle", LPShort},
    {"mostra_zeri", LPShort},   {"mostra_2D", LPShort},
};

// The number behind each entry is its index, the position counted from 0 plus 3: plateau_level is
// at position 41 and so has index 44. The row tables of the settings exchange address the
// parameters by these numbers, so an entry put in the middle would shift the later ones and make
// those rows name a neighbour. A new entry at the end avoids this; the assert below and the last
// index in SiteObjectParts then rise with it. Spellings such as rigth and heigth are part of the
// names handed out.
const LPParamDef prefsDefs[] = {
    {"punti_2D_pen", LPShort},  // 3
    {"punti_code", LPText},  // 4
    {"constraint_2D_pen", LPShort},  // 5
    {"constraint_linetype", LPShort},  // 6
    {"outline_linetype", LPShort},  // 7
    {"outline_fill", LPShort},  // 8
    {"outline_2D_pen", LPShort},  // 9
    {"outline_fill_pen", LPShort},  // 10
    {"outline_bkg_pen", LPShort},  // 11
    {"outline_ID", LPText},  // 12
    {"contour_line_main", LPShort},  // 13
    {"contour_line_main_pen", LPShort},  // 14
    {"contour_line_pen", LPShort},  // 15
    {"contour_line_linetype", LPShort},  // 16
    {"contour_line_show_2D", LPShort},  // 17
    {"contour_line_show_SE", LPShort},  // 18
    {"contour_line_show_3D", LPShort},  // 19
    {"terrain_linetype", LPShort},  // 20
    {"terrain_contour_pen", LPShort},  // 21
    {"terrain_ridge_pen", LPShort},  // 22
    {"terrain_fill", LPShort},  // 23
    {"terrain_fill_contour_pen", LPShort},  // 24
    {"terrain_fill_pen", LPShort},  // 25
    {"terrain_fill_bkg_pen", LPShort},  // 26
    {"terrain_show_2d_triangle", LPShort},  // 27
    {"terrain_show_3d_triangle", LPShort},  // 28
    {"terrain_top_mat", LPShort},  // 29
    {"terrain_side_mat", LPShort},  // 30
    {"terrain_bottom_mat", LPShort},  // 31
    {"terrain_ID", LPText},  // 32
    {"terrain_override", LPShort},  // 33
    {"terrain_BM", LPShort},  // 34
    {"top_mat_override", LPShort},  // 35
    {"side_mat_override", LPShort},  // 36
    {"bottom_mat_override", LPShort},  // 37
    {"show_depth_pen", LPShort},  // 38
    {"show_depth_colour_1", LPShort},  // 39
    {"show_depth_colour_2", LPShort},  // 40
    {"show_depth_colour_3", LPShort},  // 41
    {"show_depth_colour_4", LPShort},  // 42
    {"show_depth_RGB", LPReal, 4, 3},  // 43
    {"plateau_level", LPReal},  // 44
    {"plateau_slope", LPReal},  // 45
    {"plateau_cut_angle", LPReal},  // 46
    {"plateau_fill_angle", LPReal},  // 47
    {"plateau_cut_extension", LPReal},  // 48
    {"plateau_fill_extension", LPReal},  // 49
    {"plateau_resolution", LPShort},  // 50
    {"plateau_top_mat", LPShort},  // 51
    {"plateau_cut_mat", LPShort},  // 52
    {"plateau_fill_mat", LPShort},  // 53
    {"plateau_show_2D", LPShort},  // 54
    {"plateau_2d_pen", LPShort},  // 55
    {"plateau_3d_pen", LPShort},  // 56
    {"plateau_ID", LPText},  // 57
    {"sidewalk_width", LPReal},  // 58
    {"sidewalk_thickness", LPReal},  // 59
    {"sidewalk_resolution", LPShort},  // 60
    {"sidewalk_mat", LPShort},  // 61
    {"sidewalk_cut_mat", LPShort},  // 62
    {"sidewalk_fill_mat", LPShort},  // 63
    {"sidewalk_show_2d", LPShort},  // 64
    {"sidewalk_2d_pen", LPShort},  // 65
    {"sidewalk_3d_pen", LPShort},  // 66
    {"sidewalk_ID", LPText},  // 67
    {"road_width", LPReal},  // 68
    {"road_left_cut_angle", LPReal},  // 69
    {"road_left_fill_angle", LPReal},  // 70
    {"road_rigth_cut_angle", LPReal},  // 71
    {"road_rigth_fill_angle", LPReal},  // 72
    {"road_cut_extension", LPReal},  // 73
    {"road_fill_extension", LPReal},  // 74
    {"road_resolution", LPShort},  // 75
    {"road_mat", LPShort},  // 76
    {"road_cut_mat", LPShort},  // 77
    {"road_fill_mat", LPShort},  // 78
    {"road_show_2d", LPShort},  // 79
    {"road_2d_pen", LPShort},  // 80
    {"road_3d_pen", LPShort},  // 81
    {"road_ID", LPText},  // 82
    {"road_sect_bot_level", LPReal},  // 83
    {"road_sect_straigth_pen", LPShort},  // 84
    {"road_sect_curve_pen", LPShort},  // 85
    {"road_sect_terrain_pen", LPShort},  // 86
    {"road_sect_leading_linetype", LPShort},  // 87
    {"road_sect_leading_pen", LPShort},  // 88
    {"road_sect_grid_linetype", LPShort},  // 89
    {"road_sect_grid_pen", LPShort},  // 90
    {"road_sect_text", LPText},  // 91
    {"road_sect_text_size", LPReal},  // 92
    {"road_sect_text_pen", LPShort},  // 93
    {"road_sect_show_plan", LPShort},  // 94
    {"road_sect_show_left", LPShort},  // 95
    {"road_sect_flip_left", LPShort},  // 96
    {"road_sect_show_rigth", LPShort},  // 97
    {"road_sect_flip_rigth", LPShort},  // 98
    {"basin_mat", LPShort},  // 99
    {"basin_3d_pen", LPShort},  // 100
    {"basin_2d_pen", LPShort},  // 101
    {"basin_linetype", LPShort},  // 102
    {"basin_fill", LPShort},  // 103
    {"basin_fill_pen", LPShort},  // 104
    {"basin_bkg_pen", LPShort},  // 105
    {"basin_ID", LPText},  // 106
    {"building_show_roof", LPShort},  // 107
    {"building_roof_angle", LPReal},  // 108
    {"building_resolution", LPShort},  // 109
    {"building_mat", LPShort},  // 110
    {"building_roof_mat", LPShort},  // 111
    {"building_2D_pen", LPShort},  // 112
    {"building_3D_pen", LPShort},  // 113
    {"building_fill", LPShort},  // 114
    {"building_fill_pen", LPShort},  // 115
    {"building_fill_bkg_pen", LPShort},  // 116
    {"building_ID", LPText},  // 117
    {"paint_show_2d", LPShort},  // 118
    {"paint_show_ID", LPShort},  // 119
    {"paint_distance", LPReal},  // 120
    {"paint_resolution", LPShort},  // 121
    {"paint_ID", LPText},  // 122
    {"paint_mat", LPShort},  // 123
    {"GXwall_heigth", LPReal},  // 124
    {"GXwall_thickness", LPReal},  // 125
    {"GXwall_3d_pen", LPShort},  // 126
    {"GXwall_resolution", LPShort},  // 127
    {"GXwall_material", LPShort},  // 128
    {"GXwall_2d_pen", LPShort},  // 129
    {"GXwall_fill", LPShort},  // 130
    {"GXwall_fill_pen", LPShort},  // 131
    {"GXwall_bkg_pen", LPShort},  // 132
    {"GXwall_ID", LPText},  // 133
    {"obstacle_show_2d", LPShort},  // 134
    {"obstacle_2d_pen", LPShort},  // 135
    {"obstacle_line_type", LPShort},  // 136
    {"retaining_heigth", LPReal},  // 137
    {"retaining_thickness", LPReal},  // 138
    {"retaining_left_angle", LPReal},  // 139
    {"retaining_rigth_angle", LPReal},  // 140
    {"retaining_3d_pen", LPShort},  // 141
    {"retaining_resolution", LPShort},  // 142
    {"retaining_material", LPShort},  // 143
    {"retaining_2d_pen", LPShort},  // 144
    {"retaining_fill", LPShort},  // 145
    {"retaining_fill_pen", LPShort},  // 146
    {"retaining_bkg_pen", LPShort},  // 147
    {"retaining_ID", LPText},  // 148
    {"level_type", LPShort},  // 149
    {"level_size", LPReal},  // 150
    {"level_angle", LPReal},  // 151
    {"level_marker_pen", LPShort},  // 152
    {"level_text_pen", LPShort},  // 153
    {"level_font", LPText},  // 154
    {"level_text_size", LPReal},  // 155
    {"level_italic", LPShort},  // 156
    {"level_show_level", LPShort},  // 157
    {"level_show_code", LPShort},  // 158
    {"level_show_comment", LPShort},  // 159
    {"slopeRange_P_range_1", LPShort},  // 160
    {"slopeRange_P_range_2", LPShort},  // 161
    {"slopeRange_P_range_3", LPShort},  // 162
    {"slopeRange_P_range_4", LPShort},  // 163
    {"slopeRange_P_range_5", LPShort},  // 164
    {"slopeRange_P_range_6", LPShort},  // 165
    {"slopeRange_color_1", LPShort},  // 166
    {"slopeRange_color_2", LPShort},  // 167
    {"slopeRange_color_3", LPShort},  // 168
    {"slopeRange_color_4", LPShort},  // 169
    {"slopeRange_color_5", LPShort},  // 170
    {"slopeRange_color_6", LPShort},  // 171
    {"slopeRange_color_7", LPShort},  // 172
    {"slopeRange_text_A", LPText},  // 173
    {"slopeRange_text_B", LPText},  // 174
    {"slopeRange_text_C", LPText},  // 175
    {"slopeRange_font_family", LPText},  // 176
    {"slopeRange_size", LPReal},  // 177
    {"slopeRange_penna_testo", LPShort},  // 178
    {"slopeRange_penna_frame", LPShort},  // 179
    {"Glebo30_delete", LPShort},  // 180
    {"Glebo30_camera", LPReal},  // 181
};

// The array is taken by reference so that N is deduced from its type; a plain pointer would not
// compile here. constexpr lets the asserts below use the result.
template <size_t N>
constexpr Int32 LastIndex(const LPParamDef (&)[N], Int32 first)
{
    // The cast keeps the sum in Int32: 28 entries from 39 give 39 + 28 - 1 = 66.
    return first + Int32(N) - 1;
}

// The build stops when a table gains or loses an entry and the range stated here has not followed.
// The comparison is by count, so the order of the entries has to be checked by eye. The same last
// indices stand in SiteObjectParts and change together with these.
static_assert(LastIndex(basinBuilderDefs, 39) == 40 && LastIndex(basinDefs, 39) == 43 &&
                  LastIndex(buildingDefs, 39) == 45 && LastIndex(contourLineDefs, 39) == 66 &&
                  LastIndex(diggingDefs, 39) == 46 && LastIndex(obstacleDefs, 39) == 44 &&
                  LastIndex(paintDefs, 39) == 49 && LastIndex(roadDefs, 39) == 67 &&
                  LastIndex(sideWalkDefs, 39) == 40 && LastIndex(wallDefs, 39) == 42,
              "own ranges of the BaseIDLP classes");
// The same check for the tables that begin at 3: prefsDefs has 179 entries, and 3 + 179 - 1 = 181.
static_assert(LastIndex(localizatorDefs, 3) == 3 && LastIndex(markerDefs, 3) == 25 &&
                  LastIndex(markerPtDefs, 3) == 19 && LastIndex(prefsDefs, 3) == 181 &&
                  LastIndex(slopeRangeDefs, 3) == 31,
              "own ranges of the BaseLP classes");

}  // namespace

// Each class answers from its own table and passes every other index to its base.
#define GX_LP_TABLE(Class, Base, table, first)                    \
    const LPParamDef* Class::GetParamDef(Int32 index) const       \
    {                                                             \
        return DefOrBase<Base>(table, first, index);              \
    }

// The last argument must be the first index used in the asserts above, or names and numbers drift
// apart. With 39, WallLP answers index 40 from wallDefs[1], spessore, and hands index 12 on to
// BaseIDLP. DiggingLP is absent because its answer also depends on sloped.
GX_LP_TABLE(BasinBuilderLP, BaseIDLP, basinBuilderDefs, 39)
GX_LP_TABLE(BasinLP, BaseIDLP, basinDefs, 39)
GX_LP_TABLE(BuildingLP, BaseIDLP, buildingDefs, 39)
GX_LP_TABLE(ContourLineLP, BaseIDLP, contourLineDefs, 39)
GX_LP_TABLE(ObstacleLP, BaseIDLP, obstacleDefs, 39)
GX_LP_TABLE(PaintLP, BaseIDLP, paintDefs, 39)
GX_LP_TABLE(RoadLP, BaseIDLP, roadDefs, 39)
GX_LP_TABLE(SideWalkLP, BaseIDLP, sideWalkDefs, 39)
GX_LP_TABLE(WallLP, BaseIDLP, wallDefs, 39)
GX_LP_TABLE(LocalizatorLP, BaseLP, localizatorDefs, 3)
GX_LP_TABLE(MarkerLP, BaseLP, markerDefs, 3)
GX_LP_TABLE(MarkerPtLP, BaseLP, markerPtDefs, 3)
GX_LP_TABLE(PrefsLP, BaseLP, prefsDefs, 3)
GX_LP_TABLE(SlopeRangeLP, BaseLP, slopeRangeDefs, 3)

#undef GX_LP_TABLE

// Without the slope, 42 to 45 are not the plateau's: they fall through to BaseIDLP, which has no
// name for them.
const LPParamDef* DiggingLP::GetParamDef(Int32 i) const
{
    // This test has to come before the table lookup, since diggingDefs does have names for 42 to
    // 45 and would hand them out. Index 46 lies outside the limits, so language is found in both
    // forms.
    if (!sloped && i >= 42 && i <= 45)
        return BaseIDLP::GetParamDef(i);
    // Index 39 gives slope_angle_cut and 41 gives livello; with sloped set, 42 gives
    // slope_direction.
    return DefOrBase<BaseIDLP>(diggingDefs, 39, i);
}

// The list and the objects it points to are function statics: they are built on the first call,
// later calls return the same array, and the caller must not free it. count is purely an output,
// so what it held before does not matter.
const SiteObjectPart* SiteObjectParts(Int32& count)
{
    // These objects are declared before parts because its rows take their addresses, and they are
    // static so that the addresses still hold after the return. This one is built without a
    // number; the other BaseIDLP classes below each pass one.
    static const BasinBuilderLP basinBuilder;
    // The number goes to the BaseIDLP constructor, which the class inherits through its using
    // declaration; DiggingLP, with a constructor of its own, calls the same argument objectKind.
    static const BasinLP basin(12);
    static const BuildingLP building(9);
    static const ContourLineLP contourLines(5);
    // One class serves both plateau parts. The two objects share the number 7 and differ in
    // sloped: index 42 has no name in this one and is slope_direction in the next.
    static const DiggingLP plateau(7, false);
    static const DiggingLP slopedPlateau(7, true);
    static const ObstacleLP retainingWall(15);
    static const PaintLP painter(8);
    static const RoadLP road(6);
    static const SideWalkLP sideWalk(11);
    static const WallLP wall(10);
    // From here on the classes derive straight from BaseLP, so their own parameters begin at 3.
    static const LocalizatorLP localizator;
    static const MarkerLP levelMarker;
    static const MarkerPtLP pointMarker;
    static const PrefsLP prefs;
    static const SlopeRangeLP slopeRange;
    // The third value is the last index and not a count, so a walk over a part runs from 0 up to
    // and including it. It has to equal the range in the asserts above. GX3_PLATEAU has 46 just
    // like the sloped part, although 42 to 45 are unnamed there, so a walk has to pass over such
    // gaps instead of stopping at the first one.
    static const SiteObjectPart parts[] = {
        {"GX3_BasinBuilder", &basinBuilder, 40},
        {"GX3_BASIN", &basin, 43},
        {"GX3_BUILDING", &building, 45},
        {"GX3_CONTOURLINES", &contourLines, 66},
        {"GX3_PLATEAU", &plateau, 46},
        {"GX3_SLOPED_PLATEAU", &slopedPlateau, 46},
        {"GX3_RETAINING_WALL", &retainingWall, 44},
        {"GX3_PAINTER", &painter, 49},
        {"GX3_ROAD", &road, 67},
        {"GX3_SIDEWALK", &sideWalk, 40},
        {"GX3_WALL", &wall, 42},
        {"GX3_Localizator", &localizator, 3},
        {"GX3_LEVEL_MARKER", &levelMarker, 25},
        {"GX3_POINT_MARKER", &pointMarker, 19},
        {"GX3_PREFS", &prefs, 181},
        {"GX4_SLOPE_RANGE", &slopeRange, 31},
    };
    // Taken from the array itself, so a new row needs no change here; the 16 rows above give 16.
    count = Int32(sizeof(parts) / sizeof(parts[0]));
    return parts;
}
