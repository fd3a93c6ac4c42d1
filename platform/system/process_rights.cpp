#include "platform/system/process_rights.h"

#include "rules/refusal.h"

#include <utility>
#include <vector>

namespace kf {
namespace {

std::optional<std::uint32_t> IntegrityOfProcess(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return std::nullopt;
    DWORD size = 0;
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    std::optional<std::uint32_t> level;
    if (size >= sizeof(TOKEN_MANDATORY_LABEL)) {
        std::vector<unsigned char> buffer(size);
        if (GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) {
            const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
            PSID sid = label->Label.Sid;
            if (sid && IsValidSid(sid) && *GetSidSubAuthorityCount(sid) > 0)
                level = *GetSidSubAuthority(sid, *GetSidSubAuthorityCount(sid) - 1u);
        }
    }
    CloseHandle(token);
    return level;
}

// Whether the token has UI access; false when it cannot be read.
bool HasUiAccess(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return false;
    DWORD uiAccess = 0;
    DWORD size = 0;
    const bool read =
        GetTokenInformation(token, TokenUIAccess, &uiAccess, sizeof(uiAccess), &size) != FALSE;
    CloseHandle(token);
    return read && uiAccess != 0;
}

} // namespace

std::optional<std::uint32_t> IntegrityOfWindow(HWND window) {
    DWORD processId = 0;
    if (!GetWindowThreadProcessId(window, &processId) || processId == 0)
        return std::nullopt;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return std::nullopt;
    const std::optional<std::uint32_t> level = IntegrityOfProcess(process);
    CloseHandle(process);
    return level;
}

std::uint32_t OwnIntegrity() {
    static const std::uint32_t own =
        IntegrityOfProcess(GetCurrentProcess()).value_or(kIntegrityMedium);
    return own;
}

bool RefusedForRightsOf(HWND window, bool callDenied) {
    return RefusedForRights(IntegrityOfWindow(window), OwnIntegrity(), callDenied);
}

bool ProcessRightsCache::RefusedForRightsOf(DWORD processId, bool callDenied) {
    if (processId == 0)
        return RefusedForRights(std::nullopt, OwnIntegrity(), callDenied);
    auto found = known_.find(processId);
    if (found == known_.end()) {
        UniqueKernelHandle process(
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
        if (!process)
            return RefusedForRights(std::nullopt, OwnIntegrity(), callDenied);
        const std::optional<std::uint32_t> level = IntegrityOfProcess(process.Get());
        found = known_.emplace(processId, Known{std::move(process), level}).first;
    }
    return RefusedForRights(found->second.level, OwnIntegrity(), callDenied);
}

RefusalReason RefusalReasonOf(HWND window) {
    std::optional<std::uint32_t> level;
    bool uiAccess = false;
    DWORD processId = 0;
    if (GetWindowThreadProcessId(window, &processId) && processId != 0) {
        if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)) {
            level = IntegrityOfProcess(process);
            uiAccess = HasUiAccess(process);
            CloseHandle(process);
        }
    }
    return ReasonForRefusal(level, uiAccess, OwnIntegrity());
}

} // namespace kf
