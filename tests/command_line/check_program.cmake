# The real program answers the commands for scripts as the man page says: the
# exit codes, the streams and the colour file after, on a game folder of its
# own. Run as cmake -DPROGRAM=<program> [-DEMULATOR=<wine>] -DFOLDER=<dir>
# [-DFOLDER_AS_PROGRAM_SEES_IT=<Z:dir>] -P check_program.cmake, without a display.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED FOLDER_AS_PROGRAM_SEES_IT)
  set(FOLDER_AS_PROGRAM_SEES_IT ${FOLDER})
endif()
set(game ${FOLDER}/game)
set(colours "col\r\n0,0,0\r\n245,245,245\r\nend\r\ncar\r\ninfernus, 1,1\r\nend\r\n")
file(REMOVE_RECURSE ${game})
file(WRITE ${game}/gta-vc.exe "MZ")
file(WRITE ${game}/data/carcols.dat "${colours}")

# Runs the program with the arguments after `expected_code`; `out` and `error`
# get what it wrote.
function(carpaint expected_code)
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT code STREQUAL expected_code)
    message(FATAL_ERROR "carpaint ${ARGN}: exit ${code}, not ${expected_code}\n"
      "stdout: ${stdout}\nstderr: ${stderr}")
  endif()
  set(out "${stdout}" PARENT_SCOPE)
  set(error "${stderr}" PARENT_SCOPE)
endfunction()

# The colour file's bytes, CR included, which a plain read of CMake's would drop.
function(expect_file what expected)
  file(READ ${game}/data/carcols.dat actual HEX)
  string(HEX "${expected}" bytes)
  if(NOT actual STREQUAL bytes)
    message(FATAL_ERROR "${what}: ${actual}, not ${bytes}")
  endif()
endfunction()

function(expect what actual expected)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}: [${actual}], not [${expected}]")
  endif()
endfunction()

set(at ${FOLDER_AS_PROGRAM_SEES_IT}/game)

carpaint(0 show ${at})
expect("the palette" "${out}" "0 #000000\n1 #F5F5F5\n")
expect("the palette's errors" "${error}" "")

carpaint(0 repaint ${at} infernus 1,0)
string(REPLACE "infernus, 1,1" "infernus,1,0," repainted "${colours}")
expect_file("the repainted file" "${repainted}")
carpaint(0 show ${at} infernus)
expect("the pairs" "${out}" "1,0\n")

# A colour of its own joins the palette; one vehicle's way back is its line alone.
carpaint(0 repaint ${at} infernus "#102030,1")
carpaint(0 show ${at})
expect("the palette with a colour of its own" "${out}" "0 #000000\n1 #F5F5F5\n2 #102030\n")
carpaint(0 show ${at} infernus)
expect("the pairs with a colour of its own" "${out}" "2,1\n")
carpaint(0 restore ${at} infernus)
string(REPLACE "245,245,245\r\n" "245,245,245\r\n16,32,48\r\n" added "${colours}")
string(REPLACE "infernus, 1,1" "infernus,1,1," restored "${added}")
expect_file("one vehicle restored" "${restored}")

# A refusal: one line, nothing written.
carpaint(1 repaint ${at} infernus 1,256)
expect("a refusal's output" "${out}" "")
if(NOT error MATCHES "^Цвет \"256\" в паре \"1,256\" не годится[^\n]*\n$")
  message(FATAL_ERROR "a refusal's line: [${error}]")
endif()
expect_file("the file after a refusal" "${restored}")

# The usage: on the error output for a bad command line, on the standard one for --help.
carpaint(2 show)
expect("a bad command line's output" "${out}" "")
if(NOT error MATCHES "^Как звать меня из скриптов:\n  carpaint show")
  message(FATAL_ERROR "a bad command line's usage: [${error}]")
endif()
carpaint(0 --help)
expect("the help's errors" "${error}" "")
if(NOT out MATCHES "^Как звать меня из скриптов:\n")
  message(FATAL_ERROR "the help: [${out}]")
endif()

carpaint(0 restore ${at})
expect_file("the restored file" "${colours}")
