#pragma once
// The memory of every window's place in the registry, under HKEY_CURRENT_USER in the key
// "Software\Quorvell\Kestrafold Memory": one REG_SZ value per copy
// (desktop_memory/memory_store.h), read by the same reader as the rule rows.

#include "arrangements/places.h"

namespace kf {

class RegistryMemoryStore final : public PlacesStore {
public:
    std::u16string Read(int slot) override;
    void Write(int slot, std::u16string_view text) override;
    void Remove(int slot) override;
};

} // namespace kf
