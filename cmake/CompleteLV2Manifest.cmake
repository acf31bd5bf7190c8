# Declares in the LV2 bundle's manifest what the framework's generated description uses but
# leaves undeclared: the plug-in carries doap:maintainer and doap:release, so it is a
# doap:Project, and its program preset stores a "Program" property that nothing defines.
# Run after every link of the LV2 target, when the manifest has just been written again.
# Arguments: MANIFEST (the manifest.ttl path), URI (the plug-in's URI).
file(READ "${MANIFEST}" manifest)
set(marker "# Declarations the generated description leaves out.")
string(FIND "${manifest}" "${marker}" found)
if(NOT found EQUAL -1)
    return()
endif()
file(APPEND "${MANIFEST}" "
${marker}
<${URI}>
	a <http://usefulinc.com/ns/doap#Project> .

<${URI}:Program>
	a <http://www.w3.org/1999/02/22-rdf-syntax-ns#Property> ;
	rdfs:label \"Program\" ;
	rdfs:range xsd:int .
")
