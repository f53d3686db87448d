// shell/GlobalSettings.cpp - the single settings object and its accessors by (section, field).
#include "GlobalSettings.h"

GlobalSettingsCls GlobalSettings;

void GlobalSettingsCls::Reset()
{
    // Freshly built records hold exactly the reset state.
    *this = GlobalSettingsCls();
}

// The accessors read through the records' own; const access never changes a field.
Int32 GlobalSettingsCls::GetSettingInt(UInt32 section, Int16 id) const
{
    Int32 value = 0;
    const_cast<GlobalSettingsCls*>(this)->VisitSection(
        section, [&](const auto& record) { value = record.GetShort(id); });
    return value;
}

double GlobalSettingsCls::GetSettingReal(UInt32 section, Int16 id) const
{
    double value = 0.0;
    const_cast<GlobalSettingsCls*>(this)->VisitSection(
        section, [&](const auto& record) { value = record.GetReal(id); });
    return value;
}

const MV_String& GlobalSettingsCls::GetSettingString(UInt32 section, Int16 id) const
{
    const MV_String* value = &EmptySettingsText();
    const_cast<GlobalSettingsCls*>(this)->VisitSection(
        section, [&](const auto& record) { value = &record.GetText(id); });
    return *value;
}

void GlobalSettingsCls::SetSettingInt(UInt32 section, Int16 id, UInt16 value)
{
    VisitSection(section, [&](auto& record) { record.SetShort(id, value); });
}

void GlobalSettingsCls::SetSettingReal(UInt32 section, Int16 id, double value)
{
    VisitSection(section, [&](auto& record) { record.SetReal(id, value); });
}

void GlobalSettingsCls::SetSettingString(UInt32 section, Int16 id, const MV_String& value)
{
    VisitSection(section, [&](auto& record) { record.SetText(id, value); });
}
