/*
 * Keeps a lock-guarded list of pointers to linked-in resources and searches it by type and name.
 * The handles are plain casts: a found resource is the address of its table entry, and its loaded
 * data is the entry's own pointer. Registered tables must therefore outlive their use.
 */
#include "platform/resource.h"

#include <strings.h>

#include <mutex>
#include <vector>

namespace plat {
namespace {

struct Module {
  std::mutex lock;
  std::vector<const ResourceEntry*> entries;
};

Module& Mod() {
  static Module* m = new Module;
  return *m;
}

bool SameName(LPCSTR a, LPCSTR b) {
  // Integer ids are not addresses, so they are compared as values and kept away from strcasecmp.
  if (IS_INTRESOURCE(a) || IS_INTRESOURCE(b)) return a == b;
  return strcasecmp(a, b) == 0;
}

}  // namespace

HINSTANCE GetModuleHandleA(LPCSTR) { return reinterpret_cast<HINSTANCE>(&Mod()); }

void RegisterModuleResources(const ResourceEntry* table, size_t count) {
  std::lock_guard<std::mutex> guard(Mod().lock);
  for (size_t i = 0; i < count; ++i) {
    bool known = false;
    // Entries are recognised by address, so registering the same table again adds nothing.
    for (const ResourceEntry* e : Mod().entries) known = known || e == &table[i];
    if (!known) Mod().entries.push_back(&table[i]);
  }
}

HRSRC FindResourceA(HINSTANCE, LPCSTR name, LPCSTR type) {
  if (!name || !type) return nullptr;
  std::lock_guard<std::mutex> guard(Mod().lock);
  // The entry registered first wins when several match.
  for (const ResourceEntry* e : Mod().entries)
    if (SameName(e->type, type) && SameName(e->name, name))
      return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(e));
  return nullptr;
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
  if (!resource) return nullptr;
  return const_cast<void*>(reinterpret_cast<const ResourceEntry*>(resource)->data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
  if (!resource) return 0;
  return DWORD(reinterpret_cast<const ResourceEntry*>(resource)->size);
}

}  // namespace plat
