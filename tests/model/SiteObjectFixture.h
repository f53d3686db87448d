// tests/model/SiteObjectFixture.h - site objects on the bound stand-in for the link and
// conversion tests.
//
// The build's library folder is active; objects are placed with their part's default parameters
// and a few values changed by name, tags are written byte by byte (for the older layout) or read
// back as texts at their offsets, and parameters are read back as text.
#pragma once

#include "ElemTagTestFixture.h"

#include "common/LPParamList.h"
#include "model/SiteObjectHelpers.h"
#include "common/LibPartLookup.h"
#include "hostcalls/ElementCalls.h"
#include "hostcalls/HostCalls.h"
#include "hostcalls/LibraryCalls.h"

#include "GSRoot.h"
#include "StandInLegacy.h"
#include "StandInProject.h"

#include "tests/testing/ProjectBuilders.h"

#include <cstring>
#include <initializer_list>
#include <map>
#include <string>

#ifndef GLEBIXON_LIBRARY_DIR
#error "the library folder of the build is needed"
#endif

struct ParamValue {
    const char* name;
    double number;
    const char* text = nullptr;  // a text parameter when set
};

class SiteObjectTest : public BoundStandInTest {
protected:
    void SetUp() override
    {
        BoundStandInTest::SetUp();
        ASSERT_TRUE(Activate(GLEBIXON_LIBRARY_DIR)) << GLEBIXON_LIBRARY_DIR;
    }

    static bool Activate(const std::string& posixFolder)
    {
        const IO::Location folder(StandIn::ToHostPath(posixFolder).c_str());
        return ACAPI_Environment(APICode("ALIB"), const_cast<IO::Location*>(&folder)) == NoError;
    }
    static Int32 PartIndex(const char* part)
    {
        return FindLibPartIndexByName(MV_String(part, MV_EncodingSystem), LibType_Object);
    }

    // The part's default parameters with the values changed (each name must exist).
    static API_AddParType** Params(const char* part, std::initializer_list<ParamValue> values)
    {
        API_AddParType** params = nullptr;
        Int32 count = 0;
        if (ACAPI_LibPart_GetParams(PartIndex(part), nullptr, nullptr, &count, &params) !=
            NoError)
            return nullptr;
        LPParamList list;
        list.Attach(params);
        for (const ParamValue& v : values) {
            const Int32 set = v.text != nullptr
                                  ? list.SetStringByName(MV_String(v.name), MV_String(v.text))
                                  : list.SetRealByName(MV_String(v.name), v.number);
            EXPECT_GE(set, 0) << part << " " << v.name;
        }
        return params;
    }

    // An object of the part (libInd 0 and no parameters for a null part) placed in one user
    // action.
    static API_Element Place(const char* part, std::initializer_list<ParamValue> values = {})
    {
        API_Element element = project_builders::Record(API_ObjectID);
        element.header.layer = 1;
        API_ElementMemo memo;
        std::memset(&memo, 0, sizeof(memo));
        if (part != nullptr) {
            element.object.libInd = PartIndex(part);
            memo.params = Params(part, values);
        }
        EXPECT_TRUE(StandIn::UserAction("place", [&] {
            return ACAPI_Element_Create(&element, &memo) == NoError;
        }));
        ACAPI_DisposeElemMemoHdls(&memo);
        return element;
    }

    // Stores a 600-byte tag of data version 2 holding the texts at their byte offsets.
    static void SetTagBytes(const API_Element& element, const std::map<int, std::string>& texts)
    {
        GSHandle data = BMAllocateHandle(600, 0, 0);
        std::memset(*data, 0, 600);
        for (const auto& [at, text] : texts)
            std::memcpy(*data + at, text.data(), text.size());
        API_ElementUserData userData{};
        userData.dataVersion = 2;
        userData.platformSign = APIPlatformSign_Win;
        userData.dataHdl = data;
        EXPECT_TRUE(StandIn::UserAction("tag", [&] {
            return ACAPI_Element_SetUserData(&element.header, &userData) == NoError;
        }));
        BMKillHandle(&data);
    }

    // The tag's text at a byte offset; "none" without a tag.
    static std::string TagText(const API_Element& element, int offset)
    {
        std::vector<char> data;
        if (!StandIn::ElementUserData(element.header.guid, &data) || size_t(offset) >= data.size())
            return "none";
        return std::string(data.data() + offset, strnlen(data.data() + offset,
                                                         data.size() - size_t(offset)));
    }
    static std::string Param(const API_Element& element, const char* name)
    {
        std::string text;
        return StandIn::ElementParamText(element.header.guid, name, &text) ? text : "missing";
    }
    // The element as the host keeps it now.
    static API_Element Reread(const API_Element& element)
    {
        API_Element now = element;
        EXPECT_EQ(ACAPI_Element_Get(&now), NoError);
        return now;
    }
    static std::string GuidText(const API_Guid& guid)
    {
        MV_String text;
        GuidToString(text, guid);
        return Str(text);
    }
};
