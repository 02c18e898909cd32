~Version
VERS. 2.0 :
WRAP. NO :
~A
1 -9999 3
2 5 -9999
~Curve
DEPT.M : Depth
GR.GAPI : Gamma
SP.MV : Potential
~Well
NULL. -9999 :
