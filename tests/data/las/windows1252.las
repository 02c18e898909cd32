~Version
 VERS.   2.0 :
 WRAP.    NO :
~Well
 NULL.   -999.25 :
 COMP.   Société Générale de Forage : COMPANY
 WELL.   Forêt Noire 3 : WELL
 SRVC.   Müller & Söhne – Logging : SERVICE COMPANY
~Curve
 DEPT.M   : Depth
 TEMP.°C  : Température
~A
 10  21.5
 11  22.0
