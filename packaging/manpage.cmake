# Writes the manual page lantern-hollow(6) from the game's --help text, so the two never disagree.
# Run with -DBIN=<the game> -DOUT=<page> -DVERSION=<x.y.z> -DDATE=<YYYY-MM-DD>.
execute_process(COMMAND ${BIN} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${BIN} --help failed (${rc})")
endif()

# troff reads a leading dot or quote as a request and a backslash as an escape.
function(man_escape out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Lines become a CMake list; their own semicolons wait behind a stand-in until written.
string(REPLACE ";" "@SEMICOLON@" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(options "")
set(notes "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  (--[^ ]+( [A-Z]+)?)  +(.*)$")
    man_escape(left "${CMAKE_MATCH_1}")
    man_escape(right "${CMAKE_MATCH_3}")
    string(REGEX REPLACE "^(\\\\-\\\\-[^ ]+)" "\\\\fB\\1\\\\fR" left "${left}")
    string(REGEX REPLACE " ([A-Z]+)$" " \\\\fI\\1\\\\fR" left "${left}")
    string(APPEND options ".TP\n${left}\n${right}\n")
  elseif(line MATCHES "^[A-Z].*\\.$" AND NOT line MATCHES "^Usage:")
    man_escape(note "${line}")
    string(APPEND notes "${note}\n")
  endif()
endforeach()
string(REPLACE "@SEMICOLON@" ";" options "${options}")
string(REPLACE "@SEMICOLON@" ";" notes "${notes}")
if(options STREQUAL "")
  message(FATAL_ERROR "no options found in the --help text")
endif()

file(WRITE ${OUT} ".TH LANTERN\\-HOLLOW 6 \"${DATE}\" \"Lantern Hollow ${VERSION}\" \"Games\"
.SH NAME
lantern\\-hollow \\- adventure solitaire of lanterns and painted skulls
.SH SYNOPSIS
.B lantern\\-hollow
[\\fIoptions\\fR]
.SH DESCRIPTION
Clear a table of overlapping cards by playing an uncovered card one rank above or below the top
of the face\\-up pile; ace and king are neighbours and suits do not matter. Turn a stock card when
stuck. Levels bring rounds, obstacles, special cards, objectives, combos and stars.
.SH OPTIONS
${options}.PP
${notes}.SH FILES
.TP
.I $XDG_DATA_HOME/lantern\\-hollow
Saves (\\fBsave.sav\\fR and its backup \\fBsave.sav.bak\\fR), settings (\\fBsettings.json\\fR) and the
debug log (\\fBlantern\\-hollow.log\\fR); \\fI~/.local/share/lantern\\-hollow\\fR when XDG_DATA_HOME is unset.
.TP
.I share/lantern\\-hollow
The game's data, under the installation prefix.
.SH ENVIRONMENT
.TP
.B LANTERN_HOLLOW_DATA_DIR
The data folder, as \\fB\\-\\-data\\-dir\\fR.
")
