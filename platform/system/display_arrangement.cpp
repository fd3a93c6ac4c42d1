/*
 * Gives each monitor an identity that comes from its device path, gathers the present monitors
 * into an Arrangement, and keeps window place texts in the registry by slot number.
 * PresentArrangement builds one MonitorIdentities, whose constructor reads the display
 * configuration into a map, then walks the monitors and looks each one up by its GDI device name.
 * The map is not refreshed afterwards, so an object kept across a display change still answers
 * from the old configuration. The registry methods share no state and open the key anew on each
 * call.
 */
#include "platform/system/display_arrangement.h"

#include "core/error.h"
#include "platform/system/enumerate.h"
#include "platform/wide.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <vector>

namespace kf {
namespace {

std::u16string Text(const wchar_t* text) {
    return FromWide(text, std::char_traits<wchar_t>::length(text));
}

// GDI device name ("\\.\DISPLAY1") -> the device paths of the monitors it shows (several when
// it is cloned onto more than one).
std::map<std::u16string, std::vector<std::u16string>> MonitorPathsBySource() {
    std::map<std::u16string, std::vector<std::u16string>> paths;
    UINT32 pathCount = 0;
    UINT32 modeCount = 0;
    std::vector<DISPLAYCONFIG_PATH_INFO> pathInfo;
    std::vector<DISPLAYCONFIG_MODE_INFO> modeInfo;
    // Starts as "buffer too small" so that the first pass runs; a configuration that outgrows its
    // buffers three times ends in an empty map.
    LONG status = ERROR_INSUFFICIENT_BUFFER;
    // The configuration may change between the two calls: then ask again.
    for (int attempt = 0; attempt < 3 && status == ERROR_INSUFFICIENT_BUFFER; ++attempt) {
        if (GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &pathCount, &modeCount) !=
            ERROR_SUCCESS)
            return paths;
        pathInfo.resize(pathCount);
        modeInfo.resize(modeCount);
        status = QueryDisplayConfig(QDC_ONLY_ACTIVE_PATHS, &pathCount, pathInfo.data(), &modeCount,
                                    modeInfo.data(), nullptr);
    }
    if (status != ERROR_SUCCESS)
        return paths;
    // The query may fill fewer entries than the size call promised. Cutting to the returned count
    // keeps zeroed leftovers out of the loop.
    pathInfo.resize(pathCount);
    for (const DISPLAYCONFIG_PATH_INFO& path : pathInfo) {
        DISPLAYCONFIG_SOURCE_DEVICE_NAME source{};
        source.header.type = DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME;
        source.header.size = sizeof(source);
        source.header.adapterId = path.sourceInfo.adapterId;
        source.header.id = path.sourceInfo.id;
        DISPLAYCONFIG_TARGET_DEVICE_NAME target{};
        target.header.type = DISPLAYCONFIG_DEVICE_INFO_GET_TARGET_NAME;
        target.header.size = sizeof(target);
        target.header.adapterId = path.targetInfo.adapterId;
        target.header.id = path.targetInfo.id;
        // A path without both names is skipped; a monitor left out of the map this way gets its
        // identity from InterfaceName instead.
        if (DisplayConfigGetDeviceInfo(&source.header) != ERROR_SUCCESS ||
            DisplayConfigGetDeviceInfo(&target.header) != ERROR_SUCCESS)
            continue;
        const std::u16string monitorPath = Text(target.monitorDevicePath);
        if (!monitorPath.empty())
            paths[Text(source.viewGdiDeviceName)].push_back(monitorPath);
    }
    return paths;
}

std::u16string InterfaceName(const wchar_t* gdiDeviceName) {
    DISPLAY_DEVICEW device{};
    device.cb = sizeof(device);
    // Index 0 asks for the first monitor on this device, and the flag makes DeviceID hold the
    // interface name.
    if (!EnumDisplayDevicesW(gdiDeviceName, 0, &device, EDD_GET_DEVICE_INTERFACE_NAME))
        return {};
    return Text(device.DeviceID);
}

} // namespace

MonitorIdentities::MonitorIdentities() : paths_(MonitorPathsBySource()) {}

std::u16string MonitorIdentities::Of(const std::u16string& gdiDeviceName) const {
    const auto found = paths_.find(gdiDeviceName);
    if (found == paths_.end())
        return InterfaceName(AsWide(gdiDeviceName));
    std::vector<std::u16string> cloned = found->second;
    // Sorted so that the order in which clones are reported does not matter: paths B, A and A, B
    // both give "A|B".
    std::sort(cloned.begin(), cloned.end());
    std::u16string identity;
    for (const std::u16string& path : cloned)
        identity += (identity.empty() ? u"" : u"|") + path;
    return identity;
}

Arrangement PresentArrangement() {
    const MonitorIdentities identities;
    std::vector<DisplayMonitor> monitors;
    ForEachMonitor([&](HMONITOR handle) {
        MONITORINFOEXW info{};
        // The size of the extended structure is what makes the system fill in szDevice.
        info.cbSize = sizeof(info);
        // Returning here leaves out this monitor only; the walk goes on, since the visitor returns
        // nothing.
        if (!GetMonitorInfoW(handle, &info))
            return;
        DisplayMonitor monitor;
        monitor.rect = {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right,
                        info.rcMonitor.bottom};
        monitor.identity = identities.Of(Text(info.szDevice));
        monitors.push_back(std::move(monitor));
    });
    return MakeArrangement(std::move(monitors));
}

std::u16string RegistryPlacesStore::Read(int slot) {
    TRegistry registry(KEY_QUERY_VALUE);
    // Opened for reading only, so looking up a slot does not create the key.
    if (!registry.OpenExistingKey(kPlacesKey))
        return {};
    return registry.ReadText(SlotName(slot));
}

void RegistryPlacesStore::Write(int slot, std::u16string_view text) {
    TRegistry registry(KEY_QUERY_VALUE | KEY_SET_VALUE);
    registry.OpenKey(kPlacesKey);
    registry.WriteText(SlotName(slot), text);
}

void RegistryPlacesStore::Remove(int slot) {
    TRegistry registry(KEY_QUERY_VALUE | KEY_SET_VALUE);
    if (registry.OpenExistingKey(kPlacesKey))
        registry.DeleteValue(SlotName(slot));
}

} // namespace kf
