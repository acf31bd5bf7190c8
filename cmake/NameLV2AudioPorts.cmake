# Names the LV2 bundle's audio output ports after their buses, as the other plug-in formats
# show them ("MAIN L", "MAIN R", "C# L", ...). The framework's generated description numbers
# them ("Audio Out 1" ...) but puts each port in its bus's port group, which carries the
# bus's name, and gives its side as a designation; the names are made from those two.
# Symbols, indices and order stay as they are. Run after every link of the LV2 target, when
# the description has just been written again.
# Arguments: DESCRIPTION (the dsp.ttl path).
file(READ "${DESCRIPTION}" description)
# Turtle's semicolons would split the matches as CMake list separators.
set(semicolon "<semicolon>")
string(REPLACE ";" "${semicolon}" description "${description}")

set(group_pattern "plug:(output_group_[0-9]+)\n\ta pg:OutputGroup ${semicolon}\n\tlv2:name \"([^\"]*)\"")
string(REGEX MATCHALL "${group_pattern}" groups "${description}")
foreach(group IN LISTS groups)
    string(REGEX MATCH "${group_pattern}" group "${group}")
    set(group_name_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()

set(port_pattern "lv2:name \"Audio Out [0-9]+\" ${semicolon}\n\t\tpg:group plug:(output_group_[0-9]+) ${semicolon}\n(\t\tlv2:portProperty [^\n]*\n)?\t\tlv2:designation <http://lv2plug.in/ns/ext/port-groups#(left|right)>")
string(REGEX MATCHALL "${port_pattern}" ports "${description}")
foreach(port IN LISTS ports)
    string(REGEX MATCH "${port_pattern}" port "${port}")
    set(group "${CMAKE_MATCH_1}")
    set(side "${CMAKE_MATCH_3}")
    if(NOT DEFINED group_name_${group})
        message(FATAL_ERROR "${DESCRIPTION}: port group ${group} has no name")
    endif()
    if(side STREQUAL "left")
        set(suffix "L")
    else()
        set(suffix "R")
    endif()
    string(REGEX REPLACE "^lv2:name \"Audio Out [0-9]+\"" "lv2:name \"${group_name_${group}} ${suffix}\"" named "${port}")
    string(REPLACE "${port}" "${named}" description "${description}")
endforeach()

string(REPLACE "${semicolon}" ";" description "${description}")
file(WRITE "${DESCRIPTION}" "${description}")
