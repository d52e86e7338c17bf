# SPDX-FileCopyrightText: 2026 The Vellacor developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Install rules and the Debian package (`--target package`): the station and,
# once it is built, the teacher's workshop (vellacor-atelier), with their menu
# entries, icons, AppStream metadata and manual pages, the teacher's guide in
# French and the content folder's reference, and the demo course. The files'
# sources are in packaging/.

include(GNUInstallDirs)

set(VELLACOR_MAINTAINER "Vellacor developers <vellacor@users.noreply.github.com>"
  CACHE STRING "The package's maintainer, name and mail address")
set(VELLACOR_APP_ID io.github.vellacor.Vellacor)
# The package installs under /usr whatever CMAKE_INSTALL_PREFIX says, and the
# demo's menu entry and the manual page give the package's paths.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(VELLACOR_DEMO_DIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/vellacor/demo)
set(VELLACOR_DOC_DIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR})
set(pkg ${PROJECT_SOURCE_DIR}/packaging)
set(out ${PROJECT_BINARY_DIR}/packaging)

# The release's version and date come from the changelog's first entry.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pkg}/changelog)
file(STRINGS ${pkg}/changelog changelog)
list(GET changelog 0 entry)
string(REGEX MATCH "^vellacor \\(([^)]+)\\)" entry "${entry}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(WARNING "packaging/changelog's first entry is for ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()
list(FILTER changelog INCLUDE REGEX "^ -- ")
list(GET changelog 0 trailer)
if(NOT trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog: no date in \"${trailer}\"")
endif()
set(year ${CMAKE_MATCH_3})
math(EXPR day "${CMAKE_MATCH_1}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" month "${month}")
string(REGEX REPLACE "^([0-9])$" "0\\1" day "${day}")
set(VELLACOR_RELEASE_DATE "${year}-${month}-${day}")

configure_file(${pkg}/${VELLACOR_APP_ID}.Demo.desktop.in ${out}/${VELLACOR_APP_ID}.Demo.desktop @ONLY)
configure_file(${pkg}/${VELLACOR_APP_ID}.metainfo.xml.in ${out}/${VELLACOR_APP_ID}.metainfo.xml @ONLY)
configure_file(${pkg}/${VELLACOR_APP_ID}.Atelier.metainfo.xml.in
  ${out}/${VELLACOR_APP_ID}.Atelier.metainfo.xml @ONLY)
set(manpages vellacor vellacor-atelier)
foreach(page ${manpages})
  configure_file(${pkg}/${page}.1.scd ${out}/${page}.1.scd @ONLY)
endforeach()

# The manual pages (scdoc) and the changelog, compressed as Debian wants them.
find_program(SCDOC scdoc)
set(manpage_files)
if(SCDOC)
  foreach(page ${manpages})
    add_custom_command(OUTPUT ${out}/${page}.1.gz
      COMMAND sh -c "SOURCE_DATE_EPOCH=$(date -u -d ${VELLACOR_RELEASE_DATE} +%s) '${SCDOC}' < ${page}.1.scd > ${page}.1 && gzip -9nf ${page}.1"
      DEPENDS ${out}/${page}.1.scd WORKING_DIRECTORY ${out} VERBATIM)
    list(APPEND manpage_files ${out}/${page}.1.gz)
  endforeach()
else()
  message(STATUS "scdoc not found: no manual pages (tools/install-deps.sh run installs it)")
endif()
add_custom_command(OUTPUT ${out}/changelog.gz
  COMMAND sh -c "gzip -9n < '${pkg}/changelog' > changelog.gz"
  DEPENDS ${pkg}/changelog WORKING_DIRECTORY ${out} VERBATIM)
add_custom_target(vellacor_package_files ALL DEPENDS ${manpage_files} ${out}/changelog.gz)

# Folders made by the install as Debian wants them, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS vellacor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pkg}/${VELLACOR_APP_ID}.desktop ${out}/${VELLACOR_APP_ID}.Demo.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${out}/${VELLACOR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${pkg}/icons/vellacor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
  install(FILES ${pkg}/icons/vellacor-${size}.png RENAME vellacor.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
if(SCDOC)
  install(FILES ${out}/vellacor.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  install(CODE "message(FATAL_ERROR \"scdoc is missing, so are the manual pages: tools/install-deps.sh run\")")
endif()
# The teacher's guide (French) and the content folder's reference (English).
install(FILES ${out}/changelog.gz ${pkg}/copyright ${PROJECT_SOURCE_DIR}/docs/guide-enseignant.md
  ${PROJECT_SOURCE_DIR}/docs/content-folder.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The teacher's workshop, once its program is part of the build: its menu
# entry, icon, metadata and manual page come with it.
if(TARGET vellacor-atelier)
  install(TARGETS vellacor-atelier RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${pkg}/${VELLACOR_APP_ID}.Atelier.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${out}/${VELLACOR_APP_ID}.Atelier.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${pkg}/icons/vellacor-atelier.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 48 128 256)
    install(FILES ${pkg}/icons/vellacor-atelier-${size}.png RENAME vellacor-atelier.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  if(SCDOC)
    install(FILES ${out}/vellacor-atelier.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/demo/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vellacor/demo)
install(FILES ${pkg}/lintian-overrides RENAME vellacor DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)

# The Debian package: vellacor_VERSION_ARCH.deb. dpkg-shlibdeps finds the
# libraries the programs link (the workshop's FFmpeg libraries and LAME
# among them); the rest is what they load or run by themselves.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellacor)
set(CPACK_PACKAGE_VENDOR "The Vellacor developers")
set(CPACK_PACKAGE_CONTACT "${VELLACOR_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "listening station for pupils learning English")
set(CPACK_PACKAGE_DESCRIPTION [[
Vellacor is a full-screen listening station for pupils of 10 to 15 learning
English (its window is in French). It runs a course from its folder, on a CD,
a USB stick or a disk: each sub-folder holding an MP3 file is an album, shown
beside its web page. The pupil can slow the voice down with its pitch kept,
step from sentence to sentence, pause after each sentence to repeat it, loop
a passage and record their own voice to compare it with the model.

Poste d'écoute pour les élèves qui apprennent l'anglais.

The menu entries start the station on a folder picked in the desktop's folder
dialog, or on the demo course installed with it. Teachers check a course with
vellacor --check before putting it on a CD.]])
if(TARGET vellacor-atelier)
  string(APPEND CPACK_PACKAGE_DESCRIPTION [[


The teacher's workshop, vellacor-atelier (Vellacor Atelier in the menu, in
French), turns recordings (MP3, WAV, FLAC, Ogg, M4A) and their texts into a
course: each line timed to the voice and shown on a waveform to correct, the
recordings converted to MP3, pages that follow the voice in the station.]])
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELLACOR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts that stand in for Arial, Courier New and MS Sans Serif (the web
# view's helper process, libqt6webenginecore6-bin, comes with the libraries);
# the English and French voices the workshop's aligner says lines with
# (libespeak-ng1 itself comes with the libraries).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, espeak-ng-data")
# Qt's dialogs in French, Wayland, the GNOME folder dialog, the mail button's
# opener; a sound server for SDL (ALSA alone works too).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland, qt6-gtk-platformtheme, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pipewire-pulse | pulseaudio")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
