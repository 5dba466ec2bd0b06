# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright 2026 the Imarok authors
# Writes the manual page imarok.1 from the help texts of the built program, so that the page
# says what the program says. Usage:
#   cmake -DIMAROK=path/to/imarok -DVERSION=x.y -DOUTPUT=imarok.1 -P make_manpage.cmake

# One command's help text, with the build path of the program shown as "imarok".
function(help_of out_var)
  execute_process(COMMAND "${IMAROK}" ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${IMAROK} ${ARGN} failed (${status})")
  endif()
  string(REPLACE "${IMAROK}" "imarok" text "${text}")
  # Defaults that depend on the machine the page was made on.
  string(REGEX REPLACE "cores, [0-9]+\\)" "cores)" text "${text}")
  # roff: backslashes and minus signs escaped, a line starting with . or ' kept as text.
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

help_of(general --help)
set(page ".TH IMAROK 1 \"\" \"imarok ${VERSION}\" \"User Commands\"
.SH NAME
imarok \\- stamp text and pictures onto images
.SH SYNOPSIS
.B imarok
[\\fIIMAGE\\fR] [\\fIWORKBOOK\\fR.zorv]...
.br
.B imarok
\\fICOMMAND\\fR [\\fIoptions\\fR]
.br
.B imarok \\-\\-version
.SH DESCRIPTION
Without arguments, or with only image files (PNG, JPEG) and scheme workbooks (.zorv), imarok
opens its window: an image becomes the main image, a workbook's layer list is imported.
With a command it runs headless and works on saved layer lists (layer JSON or scheme workbooks).
.PP
.nf
${general}.fi
.SH COMMANDS
")
foreach(command render script json convert)
  help_of(text ${command} --help)
  string(APPEND page ".SS imarok ${command}\n.nf\n${text}.fi\n")
endforeach()
string(APPEND page ".SH EXIT STATUS
.TP
.B 0
Everything asked for was done.
.TP
.B 1
Some of it failed; each failure is named on standard error.
.TP
.B 2
The command line itself was wrong.
.TP
.B 130, 143
A render was stopped by SIGINT or SIGTERM: the images in flight were finished, no other was
started, and no temporary file is left.
")
file(WRITE "${OUTPUT}" "${page}")
