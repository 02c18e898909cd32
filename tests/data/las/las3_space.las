~Version
VERS.   3.0 : CWLS LOG ASCII STANDARD - VERSION 3.0
WRAP.    NO : ONE LINE PER DEPTH STEP
DLM . SPACE : DELIMITING CHARACTER
~Well
STRT.M  500.0 : First Index Value {F}
STOP.M  500.2 : Last Index Value {F}
STEP.M    0.1 : Step {F}
NULL.  -999.25 : Null value
WELL.  Test 3 : Well name
~Log_Parameter
BS  .MM  200.0 : Bit size {F}
~Log_Definition
DEPT.M        : Depth {F}
GR  .GAPI     : Gamma ray {F} | Run[1]
LITH.         : Lithology {S}
~Log_Data | Log_Definition
500.0  50.5  "Sandy shale"
500.1  51.5  Sand
500.2  -999.25  "Shale"
~Core_Definition
CORT.M  : Core top depth {F}
~Core_Data | Core_Definition
499.5
