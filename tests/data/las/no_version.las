~Well
NULL. -999.25 :
~Curve
DEPT.M :
V.U :
~ASCII
1 10
2 -999.25
