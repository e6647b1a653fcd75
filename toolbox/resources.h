// Typed resources of the program's own module and of the loaded scenario module. Every lookup
// gives the data with its size; callers check the size before they read a field.
#pragma once
#include <string>

#include "platform/pe_module.h"

using ResourceType = pf::ResourceType;
using ResourceData = pf::ResourceData;

// The program's resource module, read once at start-up; null before.
extern const pf::PeModule* g_programModule;

// The file name of the program's resource module, found beside the executable.
inline constexpr const char* kProgramModuleName = "korvan4-res.dll";

// Reads the program's module from the program folder, or from hostPath when one is given.
// Returns false and sets *error when it cannot be read; g_programModule is then unchanged.
bool OpenProgramModule(std::string* error, const std::string& hostPath = {});
// Releases the program's module (shutdown and tests).
void CloseProgramModule();

// The resource of the program's module, or null data.
ResourceData LoadProgramResource(const ResourceType& type, int id);
// The resource of the given module (null module: null data).
ResourceData LoadModuleResource(const pf::PeModule* module, const ResourceType& type, int id);
// How many resources of the type the module has; 0 for none or a null module.
int CountResources(const pf::PeModule* module, const ResourceType& type);
// The index-th (from 1) resource of the type in ascending id order, and its id; null data and
// id 0 when the index is 0 or beyond the count.
ResourceData GetIndResource(const pf::PeModule* module, const ResourceType& type, int index,
                            int* id);
