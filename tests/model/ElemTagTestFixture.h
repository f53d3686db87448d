// tests/model/ElemTagTestFixture.h - the stand-in binding shared by the tag and helper tests.
//
// The bound stand-in fixture (BoundStandInTest.h) and the 8-bit text of a string for
// comparisons (StrTesting.h).
#pragma once

#include "tests/testing/BoundStandInTest.h"
#include "tests/testing/StrTesting.h"
