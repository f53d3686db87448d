// import/DxfReaderFake.cpp - the fake of the DXF options dialog pair of import/DxfReader.h: it
// records its call and answers 1 (cancelled) when a test queued a cancel, else 0.
#include "DxfReader.h"

#include "common/FakeCalls.h"

Int32 DxfOptionsLoop(DXFFileCls& /*importer*/)
{
    return TakeFakeOutcome("DxfOptionsLoop").cancel ? 1 : 0;
}
