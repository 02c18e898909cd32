~V
VERS. 2.0 :
WRAP. NO :
~W
STRT.M 1 :
~C
DEPT.M :
V.U :
~A
1 -999.25
2 7
