#include "platform/system/memory_store.h"

#include "desktop_memory/memory_store.h"
#include "platform/system/registry.h"

namespace kf {

std::u16string RegistryMemoryStore::Read(int slot) {
    TRegistry registry(KEY_QUERY_VALUE);
    if (!registry.OpenExistingKey(kMemoryKey))
        return {};
    return registry.ReadText(MemoryValueName(slot));
}

void RegistryMemoryStore::Write(int slot, std::u16string_view text) {
    TRegistry registry(KEY_QUERY_VALUE | KEY_SET_VALUE);
    registry.OpenKey(kMemoryKey);
    registry.WriteText(MemoryValueName(slot), text);
}

void RegistryMemoryStore::Remove(int slot) {
    TRegistry registry(KEY_QUERY_VALUE | KEY_SET_VALUE);
    if (registry.OpenExistingKey(kMemoryKey))
        registry.DeleteValue(MemoryValueName(slot));
}

} // namespace kf
