/*
 * Keeps one resource module open for the whole program and answers typed lookups in it or in a
 * module the caller passes. OpenProgramModule must succeed before program lookups find anything;
 * until then, and after CloseProgramModule, they give empty data.
 */
#include "toolbox/resources.h"

#include <memory>

#include "platform/files.h"

const pf::PeModule* g_programModule = nullptr;

namespace {
std::unique_ptr<pf::PeModule>& ProgramModuleStore() {
  static std::unique_ptr<pf::PeModule> module;
  return module;
}
}  // namespace

bool OpenProgramModule(std::string* error, const std::string& hostPath) {
  std::string path = hostPath;
  if (path.empty()) {
    std::string program = pf::ProgramPath();
    std::size_t cut = program.find_last_of('\\');
    // The cut keeps the backslash: "C:\Game\play.exe" yields "C:\Game\" plus the module name. A
    // path without a backslash yields the bare name.
    path = pf::HostPath(program.substr(0, cut == std::string::npos ? 0 : cut + 1) +
                        kProgramModuleName);
  }
  std::unique_ptr<pf::PeModule> module = pf::PeModule::FromFile(path, error);
  if (!module) return false;
  // This destroys a module opened earlier, so pointers to it must not be kept across a second
  // open.
  ProgramModuleStore() = std::move(module);
  g_programModule = ProgramModuleStore().get();
  return true;
}

void CloseProgramModule() {
  g_programModule = nullptr;
  ProgramModuleStore().reset();
}

ResourceData LoadProgramResource(const ResourceType& type, int id) {
  return LoadModuleResource(g_programModule, type, id);
}

ResourceData LoadModuleResource(const pf::PeModule* module, const ResourceType& type, int id) {
  return module ? module->Find(type, id) : ResourceData{};
}

int CountResources(const pf::PeModule* module, const ResourceType& type) {
  return module ? module->Count(type) : 0;
}

ResourceData GetIndResource(const pf::PeModule* module, const ResourceType& type, int index,
                            int* id) {
  // Cleared ahead of the guard, so a refused index also leaves id 0.
  if (id) *id = 0;
  if (!module || index < 1) return {};
  return module->Nth(type, index - 1, id);
}
