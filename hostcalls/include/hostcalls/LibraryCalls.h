// hostcalls/LibraryCalls.h - the host's library store through the host's table.
//
// Library parts are searched by document name and type, read back by index, their parameters
// and sections read and written, new parts created (HostLibrary.h describes the records and the
// answers). The active libraries and the parameter evaluation go through ACAPI_Environment
// ('GLIB', 'ALIB', 'SLIB') and ACAPI_Goodies ('OPAR', 'GPAR', 'CPAR', 'COMP').
#pragma once

#include "HostLibrary.h"

// Finds the part named by libPart->docu_UName of type libPart->typeID; its index and the rest
// of the record are filled on success.
GSErrCode ACAPI_LibPart_Search(API_LibPart* libPart, bool createIfMissing, bool onlyPlaceable);
// Fills the record of part libPart->index (its file location when libPart->location is set).
GSErrCode ACAPI_LibPart_Get(API_LibPart* libPart);
GSErrCode ACAPI_LibPart_GetParams(Int32 libInd, double* a, double* b, Int32* count,
                                  API_AddParType*** params);
GSErrCode ACAPI_LibPart_Create(const API_LibPart* libPart);
GSErrCode ACAPI_LibPart_AddSection(const API_LibPartSection* section, GSHandle data);
GSErrCode ACAPI_LibPart_Save(API_LibPart* libPart);
GSErrCode ACAPI_LibPart_GetSectionList(Int32 libInd, Int32* count,
                                       API_LibPartSection*** sections);
GSErrCode ACAPI_LibPart_GetSection(Int32 libInd, const API_LibPartSection* section,
                                   GSHandle* data);
GSErrCode ACAPI_LibPart_UpdateSection(Int32 libInd, const API_LibPartSection* section,
                                      GSHandle data);
GSErrCode ACAPI_LibPart_ParamsToSection(API_AddParType** params, GSHandle* sectionData);
GSErrCode ACAPI_LibPart_ParamsFromSection(GSHandle sectionData, API_AddParType*** params);
GSErrCode ACAPI_LibPart_SetDetails_ParamDef(const API_LibPart* libPart, GSHandle paramSection,
                                            const API_LibPartDetails* details);
