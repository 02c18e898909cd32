~Version
VERS.   3.0 : CWLS LOG ASCII STANDARD - VERSION 3.0
WRAP.    NO : ONE LINE PER DEPTH STEP
DLM . COMMA : DELIMITING CHARACTER
~Well
NULL.  -999.25 : Null value
~Log_Definition
DEPT.M        : Depth {F}
GR  .GAPI     : Gamma ray {F}
NPHI.V/V      : Neutron porosity {F}
~Log_Data
500.0, 50.5, 0.25
500.1,, 0.26
500.2 , 52.5 ,-999.25
