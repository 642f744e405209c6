# Run as a test (cmake -DQUELLE=<source dir> -P): every raw change of a file in src/ (a
# removal, rename or link made by the system call or by Qt itself rather than through a
# door of the file layer) stands in the list of docs/shared-folder.md, each with its
# reason. The list names the file, the call and how often the file makes it; a call
# added beside the doors, or one that went, fails until the list says so.
#
# The list is the table that follows the line "<!-- rohe Aenderungen -->" in the design
# document: rows "| `src/<path>` | `<call>` | <count> | <reason> |".
set(aufrufe "QFile::remove" "QFile::rename" "QDir::remove" "::unlinkat" "::unlink" "::renameat" "::rename"
            "::linkat" "::link" "::rmdir" ".rmdir" ".rmpath" ".removeRecursively")

# ---- the list ---------------------------------------------------------------------------
file(READ ${QUELLE}/docs/shared-folder.md doku)
string(FIND "${doku}" "<!-- rohe Aenderungen -->" anfang)
if(anfang EQUAL -1)
  message(FATAL_ERROR "docs/shared-folder.md holds no list of raw changes (<!-- rohe Aenderungen -->)")
endif()
string(SUBSTRING "${doku}" ${anfang} -1 doku)
string(REPLACE ";" "," doku "${doku}")
string(REPLACE "\n" ";" doku_zeilen "${doku}")
set(erlaubt "")
set(in_tabelle FALSE)
set(fehler "")
foreach(z IN LISTS doku_zeilen)
  if(z MATCHES "^\\|")
    set(in_tabelle TRUE)
    if(z MATCHES "^\\| *`(src/[^`]+)` *\\| *`([^`]+)` *\\| *([0-9]+) *\\|(.*)\\|")
      set(datei "${CMAKE_MATCH_1}")
      set(aufruf "${CMAKE_MATCH_2}")
      set(zahl "${CMAKE_MATCH_3}")
      string(STRIP "${CMAKE_MATCH_4}" grund)
      if(grund STREQUAL "")
        string(APPEND fehler "  list: ${datei} ${aufruf} gives no reason\n")
      endif()
      string(MAKE_C_IDENTIFIER "${datei}|${aufruf}" schluessel)
      if(DEFINED soll_${schluessel})
        string(APPEND fehler "  list: ${datei} ${aufruf} stands twice\n")
      endif()
      set(soll_${schluessel} ${zahl})
      list(APPEND erlaubt "${datei}|${aufruf}")
    endif()
  elseif(in_tabelle)
    break()
  endif()
endforeach()

# ---- the sources ------------------------------------------------------------------------
# Each call counted once per occurrence: a longer name ("::unlinkat(") is no shorter one
# ("::unlink("). The content is read whole, as a list of its lines would split at brackets.
file(GLOB_RECURSE dateien RELATIVE ${QUELLE} ${QUELLE}/src/*.cpp ${QUELLE}/src/*.h)
set(gefunden "")
foreach(datei IN LISTS dateien)
  file(READ ${QUELLE}/${datei} inhalt)
  # Comments say what a call does; only code counts.
  string(REGEX REPLACE "//[^\n]*" "" inhalt "${inhalt}")
  foreach(aufruf IN LISTS aufrufe)
    string(REPLACE "." "\\." muster "${aufruf}")
    string(REGEX MATCHALL "${muster}[A-Za-z]*\\(" treffer "${inhalt}")
    set(zahl 0)
    foreach(t IN LISTS treffer)
      if(t STREQUAL "${aufruf}(")
        math(EXPR zahl "${zahl} + 1")
      endif()
    endforeach()
    if(zahl GREATER 0)
      string(MAKE_C_IDENTIFIER "${datei}|${aufruf}" schluessel)
      set(ist_${schluessel} ${zahl})
      list(APPEND gefunden "${datei}|${aufruf}")
    endif()
  endforeach()
endforeach()

foreach(eintrag IN LISTS gefunden)
  string(MAKE_C_IDENTIFIER "${eintrag}" schluessel)
  if(NOT DEFINED soll_${schluessel})
    string(APPEND fehler "  ${eintrag}: ${ist_${schluessel}} raw change(s) outside the doors, not in the list\n")
  elseif(NOT soll_${schluessel} EQUAL ist_${schluessel})
    string(APPEND fehler "  ${eintrag}: ${ist_${schluessel}} raw change(s), the list says ${soll_${schluessel}}\n")
  endif()
endforeach()
foreach(eintrag IN LISTS erlaubt)
  string(MAKE_C_IDENTIFIER "${eintrag}" schluessel)
  if(NOT DEFINED ist_${schluessel})
    string(APPEND fehler "  ${eintrag}: in the list, but no longer made\n")
  endif()
endforeach()

if(fehler)
  message(FATAL_ERROR "Raw changes of files that do not match docs/shared-folder.md:\n${fehler}")
endif()
