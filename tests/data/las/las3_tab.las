~Version
VERS.   3.0 : CWLS LOG ASCII STANDARD - VERSION 3.0
WRAP.    NO : ONE LINE PER DEPTH STEP
DLM .   TAB : DELIMITING CHARACTER
~Well
NULL.  -999.25 : Null value
~Log_Definition
DEPT.M        : Depth
GR  .GAPI     : Gamma ray
NPHI.V/V      : Neutron porosity
~Log_Data
500.0	50.5	0.25
500.1		0.26
500.2	 52.5 	-999.25
