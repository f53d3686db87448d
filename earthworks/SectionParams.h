// earthworks/SectionParams.h - the road part's parameters the section tool addresses by index
// (RoadLP), and the road lists a section carries.
#pragma once

#include "common/MVList.h"

#include "HostElements.h"

#include "common/Poly.h"

constexpr Int32 SectionParamOriginal = 45;   // IDoriginal
constexpr Int32 SectionParamSezione = 46;    // sezione
constexpr Int32 SectionParamModified = 63;   // flag_modificato
constexpr Int32 SectionParamLanguage = 64;   // language

// Reads the "sezione" of an object of the road part; false when the memo or the parameter
// cannot be read.
bool ReadSectionFlag(const API_Element& element, Int16& sezione);
