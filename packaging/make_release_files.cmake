# cmake -DDIST=<folder> -DFILES=<file;...> -DINSTALLER=<installer or empty> -DVERSION=<x.y.z>
#       -DMANIFEST=<yaml> -DRELEASE_URL=<url or empty> -P make_release_files.cmake
# The winget manifest of the per-user installer, then SHA256SUMS of every file of the release
# (the manifest included), in the form `sha256sum -c` checks: "<hash>  <name>", one a line,
# names relative to DIST.
if(INSTALLER)
  file(SHA256 ${INSTALLER} installer_hash)
  string(TOUPPER ${installer_hash} installer_hash)
  get_filename_component(installer_name ${INSTALLER} NAME)
  if(RELEASE_URL)
    string(REGEX REPLACE "/+$" "" RELEASE_URL "${RELEASE_URL}")
    set(url_line "    InstallerUrl: ${RELEASE_URL}/${installer_name}")
  else()
    message(WARNING "KF_RELEASE_URL is not set: the winget manifest has no InstallerUrl, which "
                    "the manifest schema requires; winget refuses it until one is added")
    set(url_line "    # InstallerUrl: where ${installer_name} is published (configure with -DKF_RELEASE_URL=...)")
  endif()
  file(WRITE ${MANIFEST} "\
# yaml-language-server: $schema=https://aka.ms/winget-manifest.singleton.1.6.0.schema.json
# The winget manifest of ${installer_name}, written by the release build.
PackageIdentifier: Quorvell.Kestrafold
PackageVersion: ${VERSION}
PackageLocale: en-US
Publisher: Quorvell
PackageName: Kestrafold
License: Proprietary
ShortDescription: Moves and resizes other programs' windows by up to eight rules.
Moniker: kestrafold
Tags:
  - windows
  - window-manager
Installers:
  - Architecture: x64
    InstallerType: nullsoft
    Scope: user
${url_line}
    InstallerSha256: ${installer_hash}
    InstallerSwitches:
      Silent: /S
      SilentWithProgress: /S
    UpgradeBehavior: install
    ProductCode: Kestrafold
    AppsAndFeaturesEntries:
      - DisplayName: Kestrafold
        Publisher: Quorvell
        DisplayVersion: ${VERSION}
        ProductCode: Kestrafold
ManifestType: singleton
ManifestVersion: 1.6.0
")
  list(APPEND FILES ${MANIFEST})
endif()
set(sums "")
foreach(file IN LISTS FILES)
  file(SHA256 ${file} hash)
  file(RELATIVE_PATH name ${DIST} ${file})
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${DIST}/SHA256SUMS "${sums}")
