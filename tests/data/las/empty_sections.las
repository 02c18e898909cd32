~V
VERS. 2.0 :
WRAP. NO :
~W
NULL. -999.25 :
~P
~O
~C
DEPT.M :
V.U :
~A
1 10
