# cmake -DFILE=<program> -DDEBUG_FILE=<its .debug> -DOBJDUMP=<objdump> -DNM=<nm> -P PeHeaders.cmake
#
# Checks what a reviewer reads off a shipped program: the PE header asks for
# address space layout randomisation (DYNAMIC_BASE, with the relocations it
# needs kept) and data execution prevention (NX_COMPAT), and a 64-bit program
# for randomisation over the whole address space (HIGH_ENTROPY_VA); and the
# code is built with the stack protector: the program calls its failure
# routine, whose address the program's debug information names.
foreach(var FILE DEBUG_FILE OBJDUMP NM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "PeHeaders.cmake needs -D${var}=...")
  endif()
endforeach()
foreach(file "${FILE}" "${DEBUG_FILE}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} is missing")
  endif()
endforeach()

execute_process(COMMAND "${OBJDUMP}" -p "${FILE}" OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${FILE} failed")
endif()
set(problems)
if(NOT headers MATCHES "\nMagic[ \t]+(020b|010b)")
  message(FATAL_ERROR "${FILE}: no PE32 or PE32+ optional header in:\n${headers}")
endif()
set(wide OFF)
if(CMAKE_MATCH_1 STREQUAL "020b")
  set(wide ON)
endif()
if(NOT headers MATCHES "\nDllCharacteristics[ \t]+([0-9a-fA-F]+)")
  message(FATAL_ERROR "${FILE}: no DllCharacteristics in:\n${headers}")
endif()
set(dll_characteristics_hex "${CMAKE_MATCH_1}")
math(EXPR dll_characteristics "0x${dll_characteristics_hex}")
set(flags "DYNAMIC_BASE\;64" "NX_COMPAT\;256")
if(wide)
  list(APPEND flags "HIGH_ENTROPY_VA\;32")
endif()
foreach(pair IN LISTS flags)
  list(GET pair 0 name)
  list(GET pair 1 bit)
  math(EXPR set "${dll_characteristics} & ${bit}")
  if(set EQUAL 0)
    list(APPEND problems "the header does not ask for ${name}")
  endif()
endforeach()
# Randomisation moves the image only when its relocations are there.
if(headers MATCHES "relocations stripped" OR NOT headers MATCHES "Base Relocation Directory \\[\\.reloc\\]")
  list(APPEND problems "the base relocations are stripped: DYNAMIC_BASE cannot move the image")
endif()

# The stack protector: __stack_chk_fail (with the 32-bit underscore) in the
# debug information, and calls to its address in the shipped code.
execute_process(COMMAND "${NM}" "${DEBUG_FILE}" OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} ${DEBUG_FILE} failed")
endif()
set(protected_calls 0)
if(symbols MATCHES "(^|\n)0*([0-9a-fA-F]+) T _?__stack_chk_fail\n")
  string(TOLOWER "${CMAKE_MATCH_2}" failure_address)
  execute_process(COMMAND "${OBJDUMP}" -d --no-show-raw-insn "${FILE}" OUTPUT_VARIABLE code RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -d ${FILE} failed")
  endif()
  string(REGEX MATCHALL "call[ \t]+(0x)?0*${failure_address}[ \t]*\n" calls "${code}")
  list(LENGTH calls protected_calls)
endif()
if(protected_calls EQUAL 0)
  list(APPEND problems "no code calls the stack protector's __stack_chk_fail: built without -fstack-protector")
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${FILE}:\n  ${text}")
endif()
message(STATUS "${FILE}: DllCharacteristics 0x${dll_characteristics_hex}, ${protected_calls} calls of the stack "
               "protector's failure routine")
