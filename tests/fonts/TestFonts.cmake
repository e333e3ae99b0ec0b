# The fonts the suites draw with, and nothing else, so that what they draw,
# list and suggest does not depend on what else a machine has installed: a
# desktop with more of Debian's Korean font packages (fonts-nanum-extra,
# fonts-nanum-eco, fonts-noto-cjk-extra, ...) has more files in the same
# system folders. Each file is named below with the Debian package that
# has it; the ones the suites take as installed fonts are linked into
# tests/fonts/installed/ of the build tree, one folder for each system folder
# in the same order, which both the fontconfig configuration of the suites
# (tests/fonts/fonts.conf there, from fonts.conf.in) and TYPORAN_FONT_DIRS of
# the build without fontconfig name. A file that is missing fails the
# configure step, naming its package.
#
# Sets TYPORAN_TEST_FONTCONFIG_FILE and TYPORAN_TEST_FONT_DIRS.

set(typoran_test_fonts_root ${CMAKE_CURRENT_BINARY_DIR}/fonts)
set(typoran_test_fonts_installed ${typoran_test_fonts_root}/installed)
# Made anew at each configure: a fresh folder has a new time, so the
# fontconfig cache of its links is read again from the files.
file(REMOVE_RECURSE ${typoran_test_fonts_installed} ${typoran_test_fonts_root}/cache)
set(typoran_test_fonts_missing "")
set(typoran_test_fonts_packages "")
set(typoran_test_fonts_folders "")

# typoran_test_fonts(PACKAGE SYSTEM_FOLDER LINKED|BY_PATH FILE...): the FILEs
# of Debian's PACKAGE in SYSTEM_FOLDER. LINKED ones are installed fonts of
# the suites, linked in installed/ under the system folder's last name;
# BY_PATH ones are only opened by their path, never listed, and only checked.
function(typoran_test_fonts package folder use)
  get_filename_component(links ${folder} NAME)
  set(missing "")
  foreach(file IN LISTS ARGN)
    set(path ${folder}/${file})
    if(NOT EXISTS ${path})
      list(APPEND missing ${path})
      continue()
    endif()
    # A font file that changes or goes (its package upgraded or removed)
    # configures again.
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    if(use STREQUAL LINKED)
      file(MAKE_DIRECTORY ${typoran_test_fonts_installed}/${links})
      file(CREATE_LINK ${path} ${typoran_test_fonts_installed}/${links}/${file} SYMBOLIC)
    endif()
  endforeach()
  if(missing)
    list(LENGTH missing count)
    list(GET missing 0 first)
    if(count GREATER 1)
      set(first "${count} files, such as ${first}")
    endif()
    list(APPEND typoran_test_fonts_missing "${package} (${first})")
    list(APPEND typoran_test_fonts_packages ${package})
  endif()
  if(use STREQUAL LINKED AND NOT "${typoran_test_fonts_installed}/${links}" IN_LIST typoran_test_fonts_folders)
    list(APPEND typoran_test_fonts_folders ${typoran_test_fonts_installed}/${links})
  endif()
  set(typoran_test_fonts_missing "${typoran_test_fonts_missing}" PARENT_SCOPE)
  set(typoran_test_fonts_packages "${typoran_test_fonts_packages}" PARENT_SCOPE)
  set(typoran_test_fonts_folders "${typoran_test_fonts_folders}" PARENT_SCOPE)
endfunction()

# The fonts the suites have drawn with since they had a configuration of
# their own: these packages whole, as Debian 12 has them (tests use
# fonts-dejavu-extra's faces too: DejaVu Sans ExtraLight, Oblique and
# Condensed, DejaVu Math TeX Gyre with a regular face only).
typoran_test_fonts(fonts-nanum /usr/share/fonts/truetype/nanum LINKED
  NanumBarunGothic.ttf NanumBarunGothicBold.ttf NanumGothic.ttf NanumGothicBold.ttf NanumGothicCoding.ttf
  NanumGothicCodingBold.ttf NanumMyeongjo.ttf NanumMyeongjoBold.ttf NanumSquareB.ttf NanumSquareR.ttf
  NanumSquareRoundB.ttf NanumSquareRoundR.ttf)
typoran_test_fonts(fonts-dejavu-core /usr/share/fonts/truetype/dejavu LINKED
  DejaVuSans-Bold.ttf DejaVuSans.ttf DejaVuSansMono-Bold.ttf DejaVuSansMono.ttf DejaVuSerif-Bold.ttf DejaVuSerif.ttf)
typoran_test_fonts(fonts-dejavu-extra /usr/share/fonts/truetype/dejavu LINKED
  DejaVuMathTeXGyre.ttf DejaVuSans-BoldOblique.ttf DejaVuSans-ExtraLight.ttf DejaVuSans-Oblique.ttf
  DejaVuSansCondensed-Bold.ttf DejaVuSansCondensed-BoldOblique.ttf DejaVuSansCondensed-Oblique.ttf
  DejaVuSansCondensed.ttf DejaVuSansMono-BoldOblique.ttf DejaVuSansMono-Oblique.ttf DejaVuSerif-BoldItalic.ttf
  DejaVuSerif-Italic.ttf DejaVuSerifCondensed-Bold.ttf DejaVuSerifCondensed-BoldItalic.ttf
  DejaVuSerifCondensed-Italic.ttf DejaVuSerifCondensed.ttf)
typoran_test_fonts(fonts-noto-cjk /usr/share/fonts/opentype/noto LINKED
  NotoSansCJK-Bold.ttc NotoSansCJK-Regular.ttc NotoSerifCJK-Bold.ttc NotoSerifCJK-Regular.ttc)
# Bitmap fonts of a legacy code, which fontconfig does not list: the tests
# open them by path.
typoran_test_fonts(xfonts-baekmuk /usr/share/fonts/X11/75dpi BY_PATH
  batang16.pcf.gz gulim16b.pcf.gz gulim24.pcf.gz)

if(typoran_test_fonts_missing)
  list(JOIN typoran_test_fonts_missing "\n  " missing)
  list(REMOVE_DUPLICATES typoran_test_fonts_packages)
  list(JOIN typoran_test_fonts_packages " " packages)
  message(FATAL_ERROR "The suites draw with font files of Debian packages that are not installed:\n  ${missing}\n"
    "Install them: apt-get install ${packages} (./build.sh installs them).")
endif()

set(TYPORAN_TEST_FONTCONFIG_FILE ${typoran_test_fonts_root}/fonts.conf)
list(JOIN typoran_test_fonts_folders ":" TYPORAN_TEST_FONT_DIRS)
set(TYPORAN_TEST_FONT_CACHE ${typoran_test_fonts_root}/cache)
set(TYPORAN_TEST_FONTCONFIG_DIRS "")
foreach(folder IN LISTS typoran_test_fonts_folders)
  string(APPEND TYPORAN_TEST_FONTCONFIG_DIRS "  <dir>${folder}</dir>\n")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/fonts.conf.in ${TYPORAN_TEST_FONTCONFIG_FILE} @ONLY)
