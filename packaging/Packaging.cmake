# What the installed program says about itself beside its version, and the Debian package
# that `cpack -G DEB` builds from the install rules.

# The day the release of PROJECT_VERSION came out, in the metadata, the manual pages and the
# package's changelog.
set(RTFPRISM_RELEASE_DATE 2026-12-22)

# The project has no published home yet: the reserved example domain stands in until it has
# one. The AppStream id, the screenshot's address and the package's contact follow from it.
set(RTFPRISM_HOMEPAGE "https://rtfprism.example.org"
    CACHE STRING "The project's home page; the AppStream id is its host name reversed")
set(RTFPRISM_MAINTAINER "The rtfprism developers <developers@rtfprism.example.org>"
    CACHE STRING "Name and address of the package's maintainer")

string(REGEX REPLACE "^[a-z]+://([^/:]+).*$" "\\1" _host "${RTFPRISM_HOMEPAGE}")
string(REPLACE "." ";" _labels "${_host}")
list(REVERSE _labels)
list(JOIN _labels "." RTFPRISM_APPSTREAM_ID)
set(RTFPRISM_SCREENSHOT_URL "${RTFPRISM_HOMEPAGE}/screenshot.png")

# The release day as a Debian changelog writes it ("Tue, 22 Dec 2026 00:00:00 +0000"):
# CMake formats a given instant through SOURCE_DATE_EPOCH, so the day is turned into one.
function(rtfprism_rfc2822_date day out)
  if(NOT day MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "not a date in the form YYYY-MM-DD: ${day}")
  endif()
  math(EXPR y "${CMAKE_MATCH_1}")
  math(EXPR m "1${CMAKE_MATCH_2} - 100")
  math(EXPR d "1${CMAKE_MATCH_3} - 100")
  # Days since 1970-01-01 in the proleptic Gregorian calendar, years counted from March.
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
    math(EXPR m "${m} + 9")
  else()
    math(EXPR m "${m} - 3")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR doy "(153 * ${m} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR epoch "(${era} * 146097 + ${doe} - 719468) * 86400")
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  string(TIMESTAMP formatted "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  set(${out} "${formatted}" PARENT_SCOPE)
endfunction()
rtfprism_rfc2822_date(${RTFPRISM_RELEASE_DATE} RTFPRISM_RELEASE_DATE_RFC2822)

# Two Debian packages, one for each component of the install rules: rtfprism, the window with
# its launcher, icons and metadata, and rtfstrip, the command-line filter, which links no
# toolkit and so brings no Qt onto a machine that only wants the filter. Their library
# dependencies come from the executables (dpkg-shlibdeps); what no library names is added by
# hand.
set(CPACK_PACKAGE_NAME rtfprism)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The rtfprism developers")
set(CPACK_PACKAGE_CONTACT "${RTFPRISM_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${RTFPRISM_HOMEPAGE}")
# Each package's summary is the first line of its own description below: CPack would put one
# summary shared by all of them before each.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as Debian's own tools strip executables, without the compiler's notes either.
set(CPACK_RTFPRISM_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/StripExecutables.cmake")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL rtfprism rtfstrip)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_SOURCE rtfprism)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RTFPRISM_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The window. Beside its libraries it needs the French Qt texts of the dialog and message
# boxes and a font; the faces metric-compatible with the usual office fonts (Arial, Times New
# Roman, Courier New, Calibri, Cambria) keep a document's lines as long as their author saw
# them, and the view falls back to the font it depends on where they are missing.
set(CPACK_DEBIAN_RTFPRISM_PACKAGE_NAME rtfprism)
set(CPACK_DEBIAN_RTFPRISM_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_RTFPRISM_PACKAGE_RECOMMENDS
    "fonts-liberation2, fonts-crosextra-carlito, fonts-crosextra-caladea")
set(CPACK_DEBIAN_RTFPRISM_PACKAGE_SUGGESTS rtfstrip)
# " ." parts a description's paragraphs.
set(CPACK_DEBIAN_RTFPRISM_DESCRIPTION "RTF document viewer showing the source and the plain text
Rtfprism opens one Rich Text Format document and shows it three ways side
by side: formatted in a rich-text view, as the file's raw bytes, and as the
plain text that its own RTF-stripping converter makes of what the rich-text
view holds. Nothing is ever written or saved; the program speaks French.
.
The same converter, as a command-line filter, is in the package rtfstrip.")

# The filter: its libraries are all it needs.
set(CPACK_DEBIAN_RTFSTRIP_PACKAGE_NAME rtfstrip)
set(CPACK_DEBIAN_RTFSTRIP_DESCRIPTION "strip RTF markup and write the plain text
Rtfstrip reads a Rich Text Format document from a file or standard input
and writes the plain text that rtfprism's RTF-stripping converter makes of
it, in Windows-1252 or UTF-8, on one line or cut to a length if asked. It
can also write the text as rtfprism's rich-text view holds it.")
include(CPack)
