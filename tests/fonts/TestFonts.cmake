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
set(typoran_test_fonts_missing "")
set(typoran_test_fonts_packages "")
set(typoran_test_fonts_folders "")
set(typoran_test_fonts_links "")
set(typoran_test_fonts_stamps "")

# typoran_test_fonts(PACKAGE SYSTEM_FOLDER LINKED|BY_PATH FILE...): the FILEs
# of Debian's PACKAGE in SYSTEM_FOLDER. LINKED ones are installed fonts of
# the suites, linked in installed/ under the system folder's last name;
# BY_PATH ones are only opened by their path, never listed, and only checked.
# A link is made only where it is not already right, so that configuring
# again (as cpack does in the package test) changes nothing tests read.
function(typoran_test_fonts package folder use)
  get_filename_component(links ${folder} NAME)
  set(missing "")
  foreach(file IN LISTS ARGN)
    set(path ${folder}/${file})
    if(NOT EXISTS ${path})
      list(APPEND missing ${path})
      continue()
    endif()
    # A font file that goes (its package removed), or is newer than the
    # build files, configures again.
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    if(use STREQUAL LINKED)
      set(link ${typoran_test_fonts_installed}/${links}/${file})
      list(APPEND typoran_test_fonts_links ${link})
      file(SIZE ${path} size)
      file(TIMESTAMP ${path} time "%s" UTC)
      string(APPEND typoran_test_fonts_stamps "${path} ${size} ${time}\n")
      set(target "")
      if(IS_SYMLINK ${link})
        file(READ_SYMLINK ${link} target)
      endif()
      if(NOT target STREQUAL path)
        file(REMOVE ${link})
        file(MAKE_DIRECTORY ${typoran_test_fonts_installed}/${links})
        file(CREATE_LINK ${path} ${link} SYMBOLIC)
      endif()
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
  foreach(name missing packages folders links stamps)
    set(typoran_test_fonts_${name} "${typoran_test_fonts_${name}}" PARENT_SCOPE)
  endforeach()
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

# Nothing else in the folders of links: no link a longer list left.
file(GLOB present LIST_DIRECTORIES true ${typoran_test_fonts_installed}/* ${typoran_test_fonts_installed}/*/*)
foreach(entry IN LISTS present)
  if(NOT entry IN_LIST typoran_test_fonts_links AND NOT entry IN_LIST typoran_test_fonts_folders)
    file(REMOVE_RECURSE ${entry})
  endif()
endforeach()

# fontconfig takes a cache to be current while the folder of links is
# unchanged, though a file linked may have changed (its package upgraded):
# the cache folder is named by the files' sizes and times, so such a
# change starts a new one.
string(SHA1 stamp "${typoran_test_fonts_stamps}")
string(SUBSTRING ${stamp} 0 12 stamp)
set(TYPORAN_TEST_FONT_CACHE ${typoran_test_fonts_root}/cache-${stamp})
file(GLOB caches LIST_DIRECTORIES true ${typoran_test_fonts_root}/cache-*)
list(REMOVE_ITEM caches ${TYPORAN_TEST_FONT_CACHE})
if(caches)
  file(REMOVE_RECURSE ${caches})
endif()

set(TYPORAN_TEST_FONTCONFIG_FILE ${typoran_test_fonts_root}/fonts.conf)
list(JOIN typoran_test_fonts_folders ":" TYPORAN_TEST_FONT_DIRS)
list(TRANSFORM typoran_test_fonts_folders PREPEND "  <dir>" OUTPUT_VARIABLE dirs)
list(TRANSFORM dirs APPEND "</dir>")
list(JOIN dirs "\n" TYPORAN_TEST_FONTCONFIG_DIRS)
configure_file(${CMAKE_CURRENT_LIST_DIR}/fonts.conf.in ${TYPORAN_TEST_FONTCONFIG_FILE} @ONLY)
